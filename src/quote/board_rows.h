// The rows the user chose: which stored symbols can stand in a row, and showing a new choice at
// once from the last page read.
#pragma once

#include "quote/board_update.h"
#include "quote/quote_board.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

// Longer symbols are no symbol of the quote page.
inline constexpr std::size_t kMaxRowSymbolCharacters = 32;

// Not empty, at most kMaxRowSymbolCharacters characters (UTF-8), and no control character.
bool isUsableRowSymbol(std::string_view symbol);

// The rows from the stored texts, row 1 first (none: not stored); a row whose text cannot be used
// keeps its default symbol.
RowSymbols rowSymbolsFrom(const std::array<std::optional<std::string>, kRowCount> &stored);

// The symbols a row could show from this page, in the page's order, each once; only symbols a row
// can keep. None when the page cannot be read.
std::vector<std::string> offeredSymbols(std::string_view body);

// Shows the chosen rows at once: from the last page read when there is one (no new request),
// otherwise with their initial texts; the status line stays as it is.
void applyRowChoice(ShownBoard &shown, const RowSymbols &rows, const QuoteFormats &formats);

} // namespace zelora
