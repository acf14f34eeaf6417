// The quote board: the nine quote slots and the status line of the main window, and the quote
// record that fills one row of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelora {

enum class Instrument { Euro, Dollar, Gold };
inline constexpr int kInstrumentCount = 3;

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

// One record of the page picked for an instrument, read as the display rules need it.
struct QuoteRecord
{
    Instrument instrument = Instrument::Euro;
    double buy = 0;
    double sell = 0;
    double change = 0;
    std::string changeText; // the change as the page wrote it, for the indicator's hint
};

// The instrument's short symbol on the page: "EURTRY", "USDTRY" or "GLDGR".
std::string_view instrumentSymbol(Instrument instrument);
// Exact, case-sensitive; nothing for any other symbol.
std::optional<Instrument> instrumentForSymbol(std::string_view symbol);

struct BoardRow
{
    BoardSlot buy;
    BoardSlot sell;
    BoardSlot indicator;
};
BoardRow boardRow(Instrument instrument);

class QuoteBoard
{
public:
    // The board as the window first shows it.
    QuoteBoard();

    const TextSlot &slot(BoardSlot s) const { return m_slots[static_cast<std::size_t>(s)]; }
    TextSlot &slot(BoardSlot s) { return m_slots[static_cast<std::size_t>(s)]; }

    bool operator==(const QuoteBoard &) const = default;

private:
    std::array<TextSlot, kBoardSlotCount> m_slots;
};

} // namespace zelora
