/*
 * Holds the board's ten text slots: three rows of buy, sell and indicator slots, and the status
 * line. The row layout is fixed in tables indexed by the slot enum. The constructor resets every
 * row and shows the connecting status. setRowSymbols resets only the rows whose symbol changes.
 * resetRow writes the initial price, the colors, hints named through instrumentName, and an
 * indicator for a change of 0.
 */
#include "quote/quote_board.h"

#include "quote/indicator.h"
#include "quote/instrument_names.h"
#include "quote/status_texts.h"

namespace zelora {

namespace {

constexpr Argb kBuyColor = 0xFFEEEEEE;
constexpr Argb kSellColor = 0xFFFFFFFF;
constexpr Argb kStatusColor = 0xFFEEEEEE;
constexpr std::string_view kInitialPrice = "0,0000";

// Each row's three slots, in the order of BoardSlot.
constexpr std::array<BoardRow, kRowCount> kRows = {{
    {BoardSlot::EurBuyText, BoardSlot::EurSellText, BoardSlot::EurSymbolText},
    {BoardSlot::UsdBuyText, BoardSlot::UsdSellText, BoardSlot::UsdSymbolText},
    {BoardSlot::GoldBuyText, BoardSlot::GoldSellText, BoardSlot::GoldSymbolText},
}};

// Indexed by BoardSlot's value, so the order must follow the enum exactly.
constexpr std::array<std::string_view, kBoardSlotCount> kSlotNames = {
    "EurBuyText",    "EurSellText", "EurSymbolText", "UsdBuyText",     "UsdSellText",
    "UsdSymbolText", "GoldBuyText", "GoldSellText",  "GoldSymbolText", "StatusText",
};

} // namespace

RowSymbols defaultRowSymbols()
{
    return {"EURTRY", "USDTRY", "GLDGR"};
}

std::string_view slotName(BoardSlot slot)
{
    return kSlotNames[static_cast<std::size_t>(slot)];
}

BoardRow boardRow(int row)
{
    // row is not checked; values outside 0 to kRowCount - 1 read past the table.
    return kRows[static_cast<std::size_t>(row)];
}

QuoteBoard::QuoteBoard(RowSymbols rows)
    : m_rows(std::move(rows))
{
    for (int row = 0; row < kRowCount; ++row)
        resetRow(row);
    slot(BoardSlot::StatusText) = {std::string(kStatusConnecting), kStatusColor, {}};
}

void QuoteBoard::setRowSymbols(const RowSymbols &rows)
{
    for (int row = 0; row < kRowCount; ++row) {
        auto &symbol = m_rows[static_cast<std::size_t>(row)];
        // A row whose symbol is unchanged keeps its texts and colors.
        if (symbol == rows[static_cast<std::size_t>(row)])
            continue;
        symbol = rows[static_cast<std::size_t>(row)];
        resetRow(row);
    }
}

void QuoteBoard::resetRow(int row)
{
    const BoardRow slots = boardRow(row);
    const std::string name = instrumentName(m_rows[static_cast<std::size_t>(row)]);
    // Hints name the row's instrument followed by "Alış" (buy) or "Satış" (sell).
    slot(slots.buy) = {std::string(kInitialPrice), kBuyColor, name + " Alış"};
    slot(slots.sell) = {std::string(kInitialPrice), kSellColor, name + " Satış"};
    writeIndicator(slot(slots.indicator), 0.0, {});
}

} // namespace zelora
