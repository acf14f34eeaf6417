// Picking a quote record of the page for the board's rows, from the texts of its members.
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

// The last record of each row's symbol, row 1 first; a row whose symbol the page lacks has none.
using QuoteSelection = std::array<std::optional<QuoteRecord>, kRowCount>;

// Records by symbol, the numbers as read, not as the board rounds them.
using SymbolRecords = std::map<std::string, QuoteRecord, std::less<>>;

// Symbols besides the rows' whose last records the same read of a page picks (the alert rules'),
// so that one pass over the page serves the board and the alerts.
struct FurtherPicks
{
    std::vector<std::string> symbols; // an empty symbol is never picked
    SymbolRecords records; // those the page holds
};

// The member texts a record is picked by and shown with; a missing member's text is "".
struct RecordTexts
{
    std::string_view symbol; // "sembolkisa"
    std::string_view buy; // "alis"
    std::string_view sell; // "satis"
    std::string_view change; // "yuzdedegisim"
};

// Puts the record into every row showing its symbol (the same symbol may stand in more than one
// row) and into `further` when it wants the symbol, replacing what an earlier record of that symbol
// put there.
void pickRecord(QuoteSelection &selection, const RowSymbols &rows, const NumberFormat &parseFormat,
                const RecordTexts &texts, FurtherPicks *further = nullptr);

// Whether a record of this symbol is picked at all: cheap, for the records most pages are made of.
bool isPicked(std::string_view symbol, const RowSymbols &rows, const FurtherPicks *further);

} // namespace zelora
