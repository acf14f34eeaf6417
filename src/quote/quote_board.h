// The quote board: the nine quote slots and the status line of the main window, the symbol each of
// its three rows shows, and the quote record that fills one row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelora {

// Rows from the top; their slots keep the names of the instruments they first showed.
inline constexpr int kRowCount = 3;

// The "sembolkisa" each row shows, row 1 first.
using RowSymbols = std::array<std::string, kRowCount>;
// "EURTRY", "USDTRY", "GLDGR": the board of a user who chose nothing.
RowSymbols defaultRowSymbols();

enum class BoardSlot {
    EurBuyText,
    EurSellText,
    EurSymbolText,
    UsdBuyText,
    UsdSellText,
    UsdSymbolText,
    GoldBuyText,
    GoldSellText,
    GoldSymbolText,
    StatusText
};
inline constexpr int kBoardSlotCount = 10;

// "EurBuyText", "EurSellText", ...: the slot's name in the window's description.
std::string_view slotName(BoardSlot slot);

// 0xAARRGGBB
using Argb = std::uint32_t;

// Texts are UTF-8.
struct TextSlot
{
    std::string text;
    Argb color = 0;
    std::string hint;

    bool operator==(const TextSlot &) const = default;
};

// One record of the page picked for a row, read as the display rules need it.
struct QuoteRecord
{
    double buy = 0;
    double sell = 0;
    double change = 0;
    std::string changeText; // the change as the page wrote it, for the indicator's hint
    // Whether buy and sell are numbers of the page rather than the 0 a missing or unreadable
    // member gives: an alert must not take that 0 for a price.
    bool buyRead = false;
    bool sellRead = false;
};

struct BoardRow
{
    BoardSlot buy;
    BoardSlot sell;
    BoardSlot indicator;
};
// row: 0 to kRowCount - 1.
BoardRow boardRow(int row);

class QuoteBoard
{
public:
    // The board as the window first shows it: initial prices, hints named after each row's
    // instrument ("Euro Alış").
    explicit QuoteBoard(RowSymbols rows = defaultRowSymbols());

    const RowSymbols &rowSymbols() const { return m_rows; }
    // A row whose symbol changes starts again from its initial texts under its new name; the
    // other rows and the status line keep theirs.
    void setRowSymbols(const RowSymbols &rows);

    const TextSlot &slot(BoardSlot s) const { return m_slots[static_cast<std::size_t>(s)]; }
    TextSlot &slot(BoardSlot s) { return m_slots[static_cast<std::size_t>(s)]; }

    bool operator==(const QuoteBoard &) const = default;

private:
    void resetRow(int row);

    RowSymbols m_rows;
    std::array<TextSlot, kBoardSlotCount> m_slots;
};

} // namespace zelora
