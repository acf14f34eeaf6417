// The quick pass over a quote array in the strict form the quote page writes: it reads only the
// members a record is picked by and shown with, and gives up wherever the text leaves that form.
#pragma once

#include "quote/record_pick.h"

#include <optional>
#include <string_view>

namespace zelora {

// The selection the full lenient reader gives for arrayText, when arrayText is an array of flat
// objects in strict form: double-quoted names, strings without escapes, numbers or bare words as
// values, blanks ' ', '\t', '\n' and '\r' only. Nothing wherever the text leaves that form (a
// comment, a quote ', an unquoted name, a '\\' anywhere in the text, a nested value, an element
// that is no object, the end of the text inside the array), whether the full reader can read it or
// not.
std::optional<QuoteSelection> scanStrictQuoteArray(std::string_view arrayText,
                                                   const NumberFormat &parseFormat,
                                                   const RowSymbols &rows,
                                                   FurtherPicks *further = nullptr);

} // namespace zelora
