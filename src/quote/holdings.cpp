/*
 * Reads holdings back from the settings file's texts, writes them out again as stored texts, and
 * puts them into Turkish words for the widget. readHolding checks the symbol, then the amount,
 * then the cost, and returns the first refusal it meets. storedHoldingTexts goes the other way
 * through storedDecimalText. holdingSentence builds on holdingAmountText, and holdingSymbols
 * gathers the distinct symbols to look up on a page.
 */
#include "quote/holdings.h"

#include "quote/decimal_text.h"
#include "quote/instrument_names.h"

#include <algorithm>

namespace zelora {

bool isHoldingSymbol(std::string_view symbol)
{
    return instrumentUnit(symbol) != InstrumentUnit::None;
}

std::variant<Holding, HoldingRefusal> readHolding(std::optional<std::string_view> symbol,
                                                  std::optional<std::string_view> amount,
                                                  std::optional<std::string_view> cost)
{
    // A symbol that is missing or has no unit is refused before the amount is looked at, so a
    // holding with both faults reports Symbol.
    if (!symbol || !isHoldingSymbol(*symbol))
        return HoldingRefusal::Symbol;
    // A missing amount and one that readStoredDecimal rejects both end as Amount.
    const auto amountRead = amount ? readStoredDecimal(*amount) : std::nullopt;
    if (!amountRead)
        return HoldingRefusal::Amount;
    Holding holding {std::string(*symbol), *amountRead, std::nullopt};
    // A missing cost is no refusal, and the holding simply has none. A cost that is given but
    // unreadable refuses the whole holding.
    if (cost) {
        holding.cost = readStoredDecimal(*cost);
        if (!holding.cost)
            return HoldingRefusal::Cost;
    }
    return holding;
}

StoredHoldingTexts storedHoldingTexts(const Holding &holding)
{
    StoredHoldingTexts texts {holding.symbol, storedDecimalText(holding.amount), std::nullopt};
    if (holding.cost)
        texts.cost = storedDecimalText(*holding.cost);
    return texts;
}

std::string holdingAmountText(const Holding &holding)
{
    std::string text = turkishDecimalText(holding.amount, 0) + ' ';
    switch (instrumentUnit(holding.symbol)) {
    case InstrumentUnit::Gram:
        text += "gram ";
        break;
    case InstrumentUnit::Piece:
        text += "adet ";
        break;
    // Currency and None add no unit word, so the amount runs straight into the name, as in "1.500
    // Dolar".
    case InstrumentUnit::Currency:
    case InstrumentUnit::None:
        break;
    }
    return text + instrumentName(holding.symbol);
}

std::string holdingSentence(const Holding &holding)
{
    std::string text = holdingAmountText(holding);
    if (holding.cost) {
        // The cost is written with four decimals for instruments whose prices use four, and with
        // two otherwise.
        const std::size_t decimals
            = pricePattern(holding.symbol) == PricePattern::FourDecimals ? 4 : 2;
        text += ", maliyet " + turkishDecimalText(*holding.cost, decimals) + " TL";
    }
    return text;
}

std::vector<std::string> holdingSymbols(const std::vector<Holding> &holdings)
{
    std::vector<std::string> symbols;
    for (const Holding &holding : holdings) {
        // The search keeps the order of first appearance, so two holdings of one symbol give that
        // symbol once.
        if (std::find(symbols.begin(), symbols.end(), holding.symbol) == symbols.end())
            symbols.push_back(holding.symbol);
    }
    return symbols;
}

} // namespace zelora
