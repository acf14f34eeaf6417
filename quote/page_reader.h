// Reading the quote page: cutting the quote array out of the page body, picking the records of
// the three instruments and writing them and the status line into the board (ProcessQuotePage).
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"

#include <array>
#include <optional>
#include <string_view>

namespace zelora {

// FDisplayFormat and FParseFormat, built once by the window.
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

// The last record of each instrument, indexed by Instrument.
using QuoteSelection = std::array<std::optional<QuoteRecord>, kInstrumentCount>;

// Reads the cut text as an array of quote records; nothing when it is not readable or not an
// array. Memory stays within the largest element, whatever the length of the array.
std::optional<QuoteSelection> readQuoteArray(std::string_view arrayText,
                                             const NumberFormat &parseFormat);

// Applies a page body to the board: the picked rows and "Son Güncelleme " + timeText, or only the
// status "Hata Oluştu " when the page cannot be read.
PageOutcome ProcessQuotePage(std::string_view body, QuoteBoard &board, const QuoteFormats &formats,
                             std::string_view timeText);

} // namespace zelora
