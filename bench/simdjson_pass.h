// The quote page pass with simdjson's On-Demand reader, a reference for the benchmark only.
#pragma once

#include "quote/page_reader.h"

#include <string_view>

namespace zelora {

// Cuts the array, reads it On-Demand, picks the rows' records as ProcessQuotePage does (a value
// that is no string gives "") and writes the board and "Son Güncelleme " + timeText, or only the
// status "Hata Oluştu " when the reader fails.
PageOutcome simdjsonOnDemandPass(std::string_view body, QuoteBoard &board,
                                 const QuoteFormats &formats, std::string_view timeText);

} // namespace zelora
