/*
 * Builds the board's starting contents from two constant tables and answers lookups between
 * instruments, their page symbols and their board slots. kInstruments is indexed by the Instrument
 * value, and kSlotNames by the BoardSlot value. Each table's order must therefore match its enum,
 * which is Euro, Dollar, Gold and then the ten slots in declared order. The constructor gives
 * every buy and sell slot the starting price text, its colour and its hint, and sets each
 * indicator slot with a zero change. It then puts the status line in its connecting state.
 */
#include "quote/quote_board.h"

#include "quote/indicator.h"
#include "quote/status_texts.h"

namespace zelora {

namespace {

constexpr Argb kBuyColor = 0xFFEEEEEE;
constexpr Argb kSellColor = 0xFFFFFFFF;
constexpr Argb kStatusColor = 0xFFEEEEEE;
constexpr std::string_view kInitialPrice = "0,0000";

struct InstrumentInfo
{
    std::string_view symbol;
    BoardRow row;
    std::string_view buyHint;
    std::string_view sellHint;
};

constexpr std::array<InstrumentInfo, kInstrumentCount> kInstruments = {{
    {"EURTRY",
     {BoardSlot::EurBuyText, BoardSlot::EurSellText, BoardSlot::EurSymbolText},
     "Euro Alış",
     "Euro Satış"},
    {"USDTRY",
     {BoardSlot::UsdBuyText, BoardSlot::UsdSellText, BoardSlot::UsdSymbolText},
     "Dolar Alış",
     "Dolar Satış"},
    {"GLDGR",
     {BoardSlot::GoldBuyText, BoardSlot::GoldSellText, BoardSlot::GoldSymbolText},
     "Altın Alış",
     "Altın Satış"},
}};

constexpr std::array<std::string_view, kBoardSlotCount> kSlotNames = {
    "EurBuyText",    "EurSellText", "EurSymbolText", "UsdBuyText",     "UsdSellText",
    "UsdSymbolText", "GoldBuyText", "GoldSellText",  "GoldSymbolText", "StatusText",
};

const InstrumentInfo &info(Instrument instrument)
{
    return kInstruments[static_cast<std::size_t>(instrument)];
}

} // namespace

std::string_view slotName(BoardSlot slot)
{
    return kSlotNames[static_cast<std::size_t>(slot)];
}

std::string_view instrumentSymbol(Instrument instrument)
{
    return info(instrument).symbol;
}

std::optional<Instrument> instrumentForSymbol(std::string_view symbol)
{
    // Linear search over three entries. The index found is also the Instrument value, because of
    // the table order.
    for (std::size_t i = 0; i < kInstruments.size(); ++i) {
        if (kInstruments[i].symbol == symbol)
            return static_cast<Instrument>(i);
    }
    return std::nullopt;
}

BoardRow boardRow(Instrument instrument)
{
    return info(instrument).row;
}

QuoteBoard::QuoteBoard()
{
    for (const InstrumentInfo &instrument : kInstruments) {
        slot(instrument.row.buy)
            = {std::string(kInitialPrice), kBuyColor, std::string(instrument.buyHint)};
        slot(instrument.row.sell)
            = {std::string(kInitialPrice), kSellColor, std::string(instrument.sellHint)};
        // The {} is the change text, so the indicator starts with an empty hint text.
        writeIndicator(slot(instrument.row.indicator), 0.0, {});
    }
    slot(BoardSlot::StatusText) = {std::string(kStatusConnecting), kStatusColor, {}};
}

} // namespace zelora
