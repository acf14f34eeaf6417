// Reading the quote page: cutting the quote array out of the page body, picking the records of
// the board's three rows (and of any further symbols, in the same pass) and writing the rows'
// into the board. The status line is board_update's.
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"
#include "quote/record_pick.h"

#include <optional>
#include <string_view>

namespace zelora {

// How prices are shown and how page values are read, built once by the window.
struct QuoteFormats
{
    NumberFormat display;
    NumberFormat parse;
};

enum class PageOutcome { Updated, Unreadable };

inline constexpr std::string_view kQuoteArrayMarker = "var $altinData = ";
inline constexpr std::string_view kQuoteArrayEnd = "];";

// The text from the marker's end to the first "];" and one more character, trimmed; nothing when
// the marker, the text after it or the end mark is missing.
std::optional<std::string_view> cutQuoteArray(std::string_view body);

// Reads the cut text as an array of quote records; nothing when it is not readable or not an
// array. Memory stays within the largest element, whatever the length of the array. The quick
// strict scan reads the usual page; the full lenient reader takes over wherever it gives up.
// `further`'s records are those of this read alone.
std::optional<QuoteSelection> readQuoteArray(std::string_view arrayText,
                                             const NumberFormat &parseFormat,
                                             const RowSymbols &rows = defaultRowSymbols(),
                                             FurtherPicks *further = nullptr);

// The same with the full lenient reader alone, which the strict scan must always agree with.
std::optional<QuoteSelection> readLenientQuoteArray(std::string_view arrayText,
                                                    const NumberFormat &parseFormat,
                                                    const RowSymbols &rows = defaultRowSymbols(),
                                                    FurtherPicks *further = nullptr);

// Writes the board's rows from a page body, leaving the status line alone; false, with nothing
// changed, when the page cannot be read. Re-reading the last page after the rows were chosen anew
// shows them at once. `further` gets the records of its symbols from the same read.
bool applyQuoteRows(std::string_view body, QuoteBoard &board, const QuoteFormats &formats,
                    FurtherPicks *further = nullptr);

} // namespace zelora
