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

// Not empty, at most kMaxRowSymbolCharacters characters, and clean text (quote/clean_text.h):
// a symbol that the settings file can keep and read back.
bool isUsableRowSymbol(std::string_view symbol);

// The rows from the stored texts, row 1 first (none: not stored); a row whose text cannot be used
// keeps its default symbol.
RowSymbols rowSymbolsFrom(const std::array<std::optional<std::string>, kRowCount> &stored);

// A list of choices stays short enough to read and to fill at once, whatever the page carries.
inline constexpr std::size_t kMaxOfferedSymbols = 500;

// The symbols a row could show from this page, each once, only symbols a row can keep: the known
// instruments in the names table's order, then the others in byte order; at most
// kMaxOfferedSymbols. None when the page cannot be read.
std::vector<std::string> offeredSymbols(std::string_view body);

// Shows the chosen rows at once: from the last page read when there is one (no new request),
// otherwise with their initial texts; the status line stays as it is.
void applyRowChoice(ShownBoard &shown, const RowSymbols &rows, const QuoteFormats &formats);

} // namespace zelora
