// What the holdings are worth at the page's buy ("Alış") prices, exactly in decimal, and the
// total's text and hint on the widget.
#pragma once

#include "quote/alert_rules.h"
#include "quote/exact_integer.h"
#include "quote/holdings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

inline constexpr std::string_view kHoldingsMissingText = "Varlık: eksik";

struct HoldingValue
{
    Holding holding;
    // amount × buy price rounded half up to the lira; none when the page gave no buy price for
    // the instrument (not carried, not a number, not above zero): never taken for 0.
    std::optional<ExactInteger> value;
};

struct HoldingsValuation
{
    std::vector<HoldingValue> holdings; // in the order given
    // The sum of the values as listed; none when any holding has no value.
    std::optional<ExactInteger> total;
};

// The buy price of a record as the page wrote it (the shortest decimal of the number read, which
// is the page's own text for up to 15 significant digits); none when the page gave none.
std::optional<DecimalDigits> buyPrice(const QuoteRecord &record);

// prices: the records of the last page read by symbol, as readAlertPrices() gives them for
// holdingSymbols(); empty when no page has been read.
HoldingsValuation valueHoldings(const std::vector<Holding> &holdings, const AlertPrices &prices);

struct HoldingsDisplay
{
    std::string text; // "Varlık: 187.345 TL" or kHoldingsMissingText; empty without holdings
    std::string hint; // one line per holding, then the change and the gain on the costs
    bool operator==(const HoldingsDisplay &) const = default;
};

// previousTotal: the total of the update before, when it had one; the hint then tells the change.
HoldingsDisplay holdingsDisplay(const HoldingsValuation &valuation,
                                const std::optional<ExactInteger> &previousTotal);

// "+1.250 TL", "-300 TL", "0 TL".
std::string signedLiraText(const ExactInteger &lira);
// gain against cost in percent to one decimal, rounded half away from zero, the percent sign
// before the number as Turkish writes it: "+%2,6", "-%12,5", "%0,0". cost must not be zero.
std::string gainPercentText(const ExactInteger &gain, const ExactInteger &cost);

} // namespace zelora
