/*
 * Values each holding as its amount times the page's buy price, rounded to the lira in exact
 * decimal arithmetic. The values are summed into a total, which is lost when any price is missing.
 * holdingsDisplay then builds the widget text and a hint. The hint has one line per holding, then
 * the change against the previous total, then the overall gain on cost when two or more holdings
 * have a cost.
 */
#include "quote/holdings_value.h"

#include <cmath>

namespace zelora {

namespace {

constexpr char kGroupSeparator = '.';

std::string liraText(const ExactInteger &lira)
{
    return groupedText(lira, kGroupSeparator) + " TL";
}

std::string signPrefix(const ExactInteger &number)
{
    if (number.isZero())
        return {};
    // Zero gets no sign, so an unchanged total reads "0 TL".
    return number.isNegative() ? "-" : "+";
}

// ", maliyete göre +750 TL (+%2,6)"; the percent is left out when the cost rounds to 0 TL.
std::string gainText(const ExactInteger &value, const ExactInteger &cost)
{
    const ExactInteger gain = value - cost;
    std::string text = signedLiraText(gain);
    // cost is a rounded lira amount, so a cost such as 0,3 TL becomes 0. The percent is then
    // skipped, because roundedQuotient needs a nonzero denominator.
    if (!cost.isZero())
        text += " (" + gainPercentText(gain, cost) + ")";
    return text;
}

std::string holdingLine(const HoldingValue &held)
{
    std::string line = holdingAmountText(held.holding) + ": ";
    if (!held.value)
        return line + "fiyatı okunamadı";
    line += liraText(*held.value);
    if (held.holding.cost)
        line += ", maliyete göre "
            + gainText(*held.value, roundedProduct(held.holding.amount, *held.holding.cost));
    return line;
}

// "Toplam maliyete göre: ..." over every holding with a cost, when there are two or more and
// each has a value: one alone says it on its own line already.
std::optional<std::string> totalGainLine(const HoldingsValuation &valuation)
{
    ExactInteger value;
    ExactInteger cost;
    int costed = 0;
    for (const HoldingValue &held : valuation.holdings) {
        if (!held.holding.cost)
            continue;
        // One costed holding without a value drops the whole line rather than showing a partial
        // sum.
        if (!held.value)
            return std::nullopt;
        value = value + *held.value;
        cost = cost + roundedProduct(held.holding.amount, *held.holding.cost);
        ++costed;
    }
    if (costed < 2)
        return std::nullopt;
    return "Toplam maliyete göre: " + gainText(value, cost);
}

} // namespace

std::optional<DecimalDigits> buyPrice(const QuoteRecord &record)
{
    // An unread price, NaN, infinity, zero or a negative value all count as no price, never as 0.
    if (!record.buyRead || !std::isfinite(record.buy) || record.buy <= 0)
        return std::nullopt;
    return shortestDigits(record.buy);
}

HoldingsValuation valueHoldings(const std::vector<Holding> &holdings, const AlertPrices &prices)
{
    HoldingsValuation valuation;
    // The total starts at zero rather than none, so an empty list totals 0 and full prices give a
    // sum.
    valuation.total = ExactInteger();
    for (const Holding &holding : holdings) {
        HoldingValue held {holding, std::nullopt};
        const auto record = prices.find(holding.symbol);
        const auto price = record == prices.end() ? std::nullopt : buyPrice(record->second);
        if (price)
            held.value = roundedProduct(holding.amount, *price);
        // Once reset, the total stays none for the rest of the loop, because this test fails for
        // every later holding.
        if (valuation.total && held.value)
            valuation.total = *valuation.total + *held.value;
        else
            valuation.total.reset();
        valuation.holdings.push_back(std::move(held));
    }
    return valuation;
}

HoldingsDisplay holdingsDisplay(const HoldingsValuation &valuation,
                                const std::optional<ExactInteger> &previousTotal)
{
    HoldingsDisplay display;
    if (valuation.holdings.empty())
        return display;
    display.text = valuation.total ? "Varlık: " + liraText(*valuation.total)
                                   : std::string(kHoldingsMissingText);
    for (const HoldingValue &held : valuation.holdings) {
        if (!display.hint.empty())
            display.hint += '\n';
        display.hint += holdingLine(held);
    }
    // For example, 187.345 now against 186.595 before gives "Değişim: +750 TL".
    if (valuation.total && previousTotal)
        display.hint += "\nDeğişim: " + signedLiraText(*valuation.total - *previousTotal);
    if (const auto line = totalGainLine(valuation))
        display.hint += '\n' + *line;
    return display;
}

std::string signedLiraText(const ExactInteger &lira)
{
    // signPrefix supplies the sign and the magnitude is rebuilt from the digits alone, so liraText
    // never writes a minus itself.
    return signPrefix(lira) + liraText(ExactInteger(lira.digits()));
}

std::string gainPercentText(const ExactInteger &gain, const ExactInteger &cost)
{
    // gain × 1000 / cost gives tenths of a percent. With gain 750 and cost 29250, 750000 / 29250 =
    // 25.64, which rounds to 26 and is written "+%2,6".
    const ExactInteger tenths = roundedQuotient(gain * ExactInteger("1000"), cost);
    const std::string &digits = tenths.digits();
    // With a single digit the whole part is "", which ExactInteger reads as zero, so 5 tenths
    // reads "%0,5".
    const std::string whole = digits.size() > 1 ? digits.substr(0, digits.size() - 1) : "";
    const char tenth = digits.empty() ? '0' : digits.back();
    return signPrefix(tenths) + "%" + groupedText(ExactInteger(whole), kGroupSeparator) + ','
        + tenth;
}

} // namespace zelora
