// Picking a quote record of the page for the board's rows, from the texts of its members.
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"

#include <array>
#include <optional>
#include <string_view>

namespace zelora {

// The last record of each row's symbol, row 1 first; a row whose symbol the page lacks has none.
using QuoteSelection = std::array<std::optional<QuoteRecord>, kRowCount>;

// The member texts a record is picked by and shown with; a missing member's text is "".
struct RecordTexts
{
    std::string_view symbol; // "sembolkisa"
    std::string_view buy; // "alis"
    std::string_view sell; // "satis"
    std::string_view change; // "yuzdedegisim"
};

// Puts the record into every row showing its symbol (the same symbol may stand in more than one
// row), replacing what an earlier record of that symbol put there.
void pickRecord(QuoteSelection &selection, const RowSymbols &rows, const NumberFormat &parseFormat,
                const RecordTexts &texts);

} // namespace zelora
