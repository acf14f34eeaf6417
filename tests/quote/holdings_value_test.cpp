/*
 * Checks the exact valuation of holdings and the texts built from it. readHolding turns text into
 * each Holding, valueHoldings prices the holdings from a map of QuoteRecords keyed by symbol, and
 * holdingsDisplay turns that valuation plus an optional previous total into a headline and a
 * multi-line hint. The tables pin down several rules: rounding half up on the exact decimal
 * product, and no value when the buy price is missing, zero, negative or not finite. They also fix
 * the gain on a cost, the change since a previous total, and the signed and percent text helpers.
 */
#include "quote/holdings_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelora {
namespace {

using Text = std::optional<std::string_view>;

// std::get throws bad_variant_access when readHolding refuses the text, so every fixture built
// with this must be a holding the reader accepts.
Holding holding(std::string_view symbol, std::string_view amount, Text cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

// Sell is set one above buy, so a matching value shows the valuation took the buy price and not
// the sell price.
QuoteRecord buyAt(double price)
{
    QuoteRecord record;
    record.buy = price;
    record.buyRead = true;
    record.sell = price + 1;
    record.sellRead = true;
    return record;
}

// Only the sell price is marked read and buyRead keeps its default, so the holding must count as
// unpriced although the record has a price in it.
QuoteRecord buyNotRead()
{
    QuoteRecord record;
    record.sell = 100;
    record.sellRead = true;
    return record;
}

// One string column serves both outcomes: grouped digits with '.' between each three, or "none"
// when there is no value.
std::string valueText(const std::optional<ExactInteger> &value)
{
    return value ? groupedText(*value, '.') : "none";
}

TEST(HoldingsValue, ValuesEachHoldingExactlyAtTheBuyPrice)
{
    // Each row multiplies the amount by the buy price as exact decimals and rounds half up to
    // whole lira. For example, 1 × 0,4999 gives 0, and 999 999 999 999 999 × 999 999,99 = 999 999
    // 989 999 999 000 000,01 gives a 21-digit result with no 64-bit overflow.
    const struct
    {
        Holding holding;
        std::optional<QuoteRecord> record;
        std::string value;
    } cases[] = {
        {holding("GLDGR", "12.5"), buyAt(2950.48), "36.881"},
        {holding("GLDGR", "12.5"), buyAt(2950.52), "36.882"}, // 36 881,5: half up
        {holding("GLDGR", "12.5"), buyAt(4850.36), "60.630"}, // 60 629,5; a double says ,49999
        {holding("USDTRY", "12.5"), buyAt(34.12), "427"}, // 426,5; a double says 426,49999
        {holding("CEYREKALTIN", "3"), buyAt(4850.25), "14.551"},
        {holding("CEYREKALTIN", "3", "9800"), buyAt(4850.25), "14.551"}, // a cost changes nothing
        {holding("USDTRY", "1500"), buyAt(34.1234), "51.185"},
        {holding("EURTRY", "1"), buyAt(0.4999), "0"},
        {holding("EURTRY", "1"), buyAt(0.5), "1"},
        {holding("EURTRY", "1"), buyAt(0.5001), "1"},
        {holding("GLDGR", "0.1"), buyAt(4.9), "0"}, // 0,49
        {holding("GLDGR", "0.000001"), buyAt(0.01), "0"},
        {holding("GLDGR", "999999999999999"), buyAt(999999.99), "999.999.989.999.999.000.000"},
        {holding("GLDGR", "2"), buyAt(1e20), "200.000.000.000.000.000.000"},
        // No buy price: never 0.
        {holding("GLDGR", "12.5"), std::nullopt, "none"},
        {holding("GLDGR", "12.5"), buyNotRead(), "none"},
        {holding("GLDGR", "12.5"), buyAt(0), "none"},
        {holding("GLDGR", "12.5"), buyAt(-5), "none"},
        {holding("GLDGR", "12.5"), buyAt(std::numeric_limits<double>::infinity()), "none"},
        {holding("GLDGR", "12.5"), buyAt(std::numeric_limits<double>::quiet_NaN()), "none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(holdingSentence(c.holding) + " at "
                     + (c.record ? std::to_string(c.record->buy) : "(not on the page)"));
        // The unrelated XAGGR entry keeps the map non-empty, so the rows without a record test a
        // symbol missing from a page that does have other prices.
        AlertPrices prices {{"XAGGR", buyAt(40)}};
        if (c.record)
            prices.insert_or_assign(c.holding.symbol, *c.record);
        // With a single holding, the total must equal that holding's value, including "none" when
        // the one holding cannot be valued.
        const HoldingsValuation valuation = valueHoldings({c.holding}, prices);
        ASSERT_EQ(valuation.holdings.size(), 1u);
        EXPECT_EQ(valueText(valuation.holdings[0].value), c.value);
        EXPECT_EQ(valueText(valuation.total), c.value);
    }
}

TEST(HoldingsValue, FiftyHoldingsSumExactlyWhereDoublesDrift)
{
    // 12,5 + 25k grams at 34,12 are worth 426,5 + 853k: each rounds up, to 427 + 853k, and the
    // fifty sum to 50 · 427 + 853 · (0 + 1 + … + 49) = 21 350 + 1 044 925.
    std::vector<Holding> holdings;
    // This is the reference a double would give, floor(x + 0.5) on the binary product. The
    // ASSERT_NE below needs at least one product to land just under its half.
    double naiveRounded = 0;
    for (int k = 0; k < static_cast<int>(kMaxHoldings); ++k) {
        // The amount is built as text, so k = 2 gives "62.5" and reaches readHolding as an exact
        // decimal rather than a double.
        holdings.push_back(holding("GLDGR", std::to_string(12 + 25 * k) + ".5"));
        naiveRounded += std::floor((12.5 + 25 * k) * 34.12 + 0.5);
    }
    // The fixture shows the fault: binary products land below the half for some of them.
    ASSERT_NE(naiveRounded, 1066275);
    // All holdings share one symbol, so the single page entry prices every one of them.
    const HoldingsValuation valuation = valueHoldings(holdings, {{"GLDGR", buyAt(34.12)}});
    EXPECT_EQ(valueText(valuation.total), "1.066.275");
    EXPECT_EQ(holdingsDisplay(valuation, std::nullopt).text, "Varlık: 1.066.275 TL");
}

// The acceptance case: 12,5 grams of gold and three çeyrek bought at 9 800 TL each.
const std::vector<Holding> kGoldAndCeyrek
    = {holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")};
// These prices give the acceptance values: 12,5 × 2950,52 = 36 881,5 rounds to 36 882, and 3 ×
// 10050,40 = 30 151,2 rounds to 30 151, for a total of 67 033.
const AlertPrices kPage = {{"GLDGR", buyAt(2950.52)}, {"CEYREKALTIN", buyAt(10050.40)}};

// The cost is counted per unit, 3 × 9 800 = 29 400, so the gain is 30 151 − 29 400 = 751, and 751
// / 29 400 ≈ 2,55 % shows as +%2,6. The previous total of 65 783 gives a change of 67 033 − 65 783
// = +1 250.
TEST(HoldingsDisplay, ShowsTheTotalAndEachHoldingWithTheGainOnItsCost)
{
    const HoldingsDisplay display
        = holdingsDisplay(valueHoldings(kGoldAndCeyrek, kPage), ExactInteger("65783"));
    EXPECT_EQ(display.text, "Varlık: 67.033 TL");
    EXPECT_EQ(display.hint,
              "12,5 gram Altın: 36.882 TL\n"
              "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)\n"
              "Değişim: +1.250 TL");
}

TEST(HoldingsDisplay, TellsTheChangeSinceThePreviousTotal)
{
    // Only the last hint line depends on the previous total. ExactInteger() acts as zero, so the
    // change equals the full total, while nullopt drops the change line and leaves the çeyrek line
    // last.
    const struct
    {
        std::optional<ExactInteger> previous;
        std::string lastLine;
    } cases[] = {
        {ExactInteger("65783"), "Değişim: +1.250 TL"},
        {ExactInteger("67333"), "Değişim: -300 TL"},
        {ExactInteger("67033"), "Değişim: 0 TL"},
        {ExactInteger("1000000"), "Değişim: -932.967 TL"},
        {ExactInteger(), "Değişim: +67.033 TL"},
        {std::nullopt, "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)"},
    };
    const HoldingsValuation valuation = valueHoldings(kGoldAndCeyrek, kPage);
    for (const auto &c : cases) {
        const std::string hint = holdingsDisplay(valuation, c.previous).hint;
        // rfind('\n') + 1 starts just after the last newline; with no newline at all, npos + 1
        // wraps to 0 and the whole hint is compared.
        EXPECT_EQ(hint.substr(hint.rfind('\n') + 1), c.lastLine);
    }
}

TEST(HoldingsDisplay, NamesTheHoldingsItCouldNotValue)
{
    // One unread buy price turns the headline into the missing text and suppresses the change
    // line, even though a previous total is given.
    AlertPrices page = kPage;
    page["GLDGR"] = buyNotRead();
    const HoldingsDisplay display
        = holdingsDisplay(valueHoldings(kGoldAndCeyrek, page), ExactInteger("65783"));
    EXPECT_EQ(display.text, "Varlık: eksik");
    // No change from a total that is not there.
    EXPECT_EQ(display.hint,
              "12,5 gram Altın: fiyatı okunamadı\n"
              "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)");

    // The {} passed for the previous total is nullopt, and with an empty price map every holding
    // is named as unpriced.
    const HoldingsDisplay noPage = holdingsDisplay(valueHoldings(kGoldAndCeyrek, {}), {});
    EXPECT_EQ(noPage.text, "Varlık: eksik");
    EXPECT_EQ(noPage.hint,
              "12,5 gram Altın: fiyatı okunamadı\n"
              "3 adet Çeyrek Altın: fiyatı okunamadı");
}

TEST(HoldingsDisplay, SumsTheGainOverEveryHoldingWithACost)
{
    // The gains come out as follows. Gold costs 37 500 and is worth 36 882, so −618, or −1,65 %
    // shown as −%1,6. The euro costs 0,1, which rounds to 0 TL, so it shows no percent. The total
    // gain is 133 on a cost of 66 900, which is 0,199 % and shows as +%0,2. The dollar has no
    // cost, so it adds nothing to either sum.
    const std::vector<Holding> holdings = {
        holding("GLDGR", "12.5", "3000"), holding("USDTRY", "1500"),
        holding("CEYREKALTIN", "3", "9800"),
        holding("EURTRY", "0.001", "100"), // costs 0,1 TL: 0 TL, no percent of it
    };
    const AlertPrices page = {{"GLDGR", buyAt(2950.52)},
                              {"CEYREKALTIN", buyAt(10050.40)},
                              {"USDTRY", buyAt(34.12)},
                              {"EURTRY", buyAt(37.5)}};
    EXPECT_EQ(holdingsDisplay(valueHoldings(holdings, page), std::nullopt).hint,
              "12,5 gram Altın: 36.882 TL, maliyete göre -618 TL (-%1,6)\n"
              "1.500 Dolar: 51.180 TL\n"
              "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)\n"
              "0,001 Euro: 0 TL, maliyete göre 0 TL\n"
              "Toplam maliyete göre: +133 TL (+%0,2)");
}

TEST(HoldingsDisplay, LeavesTheTotalGainOutWhileACostedHoldingHasNoValue)
{
    const std::vector<Holding> holdings
        = {holding("GLDGR", "12.5", "3000"), holding("CEYREKALTIN", "3", "9800")};
    // The çeyrek has a cost but no price, so no total gain line can be formed and the hint ends
    // after its unpriced line.
    const std::string hint
        = holdingsDisplay(valueHoldings(holdings, {{"GLDGR", buyAt(2950.52)}}), std::nullopt).hint;
    EXPECT_EQ(hint,
              "12,5 gram Altın: 36.882 TL, maliyete göre -618 TL (-%1,6)\n"
              "3 adet Çeyrek Altın: fiyatı okunamadı");
}

TEST(HoldingsDisplay, NothingWithoutHoldings)
{
    // With no holdings the display is the default one, whatever previous total is passed.
    EXPECT_EQ(holdingsDisplay(valueHoldings({}, kPage), ExactInteger("5")), HoldingsDisplay());
}

TEST(HoldingsTexts, GainPercentRoundsHalfAwayFromZero)
{
    // The percent is gain / cost × 100, kept to one decimal and rounded half away from zero: 1/16
    // = 6,25 % shows as 6,3 for a gain or a loss. A result that rounds to zero carries no sign, as
    // 1/2001 ≈ 0,04998 % shows.
    const struct
    {
        std::string_view gain;
        bool isLoss;
        std::string_view cost;
        std::string percent;
    } cases[] = {
        {"1", false, "8", "+%12,5"},      {"1", false, "16", "+%6,3"}, // 6,25
        {"1", true, "16", "-%6,3"},       {"1", false, "2000", "+%0,1"}, // 0,05
        {"1", false, "2001", "%0,0"},     {"1", false, "3", "+%33,3"},
        {"2", false, "3", "+%66,7"},      {"0", false, "7", "%0,0"},
        {"5", true, "10", "-%50,0"},      {"100", false, "1", "+%10.000,0"},
        {"999", false, "999", "+%100,0"}, {"751", false, "29400", "+%2,6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.gain) + " / " + std::string(c.cost));
        // The second ExactInteger argument is the negative flag, so the gain reaches
        // gainPercentText as a magnitude and a sign.
        EXPECT_EQ(gainPercentText(ExactInteger(c.gain, c.isLoss), ExactInteger(c.cost)), c.percent);
    }
}

TEST(HoldingsTexts, SignedLiraCarriesAndBorrowsAcrossGroups)
{
    // signedLiraText always shows a '+' or '-' except for zero. The rows check carries and borrows
    // across '.' groups: 999 999 − (−1) reaches 1 000 000, and the 30-digit row borrows back down
    // to …889.
    const struct
    {
        std::string_view now;
        std::string_view before;
        std::string text;
    } cases[] = {
        {"1000000", "999999", "+1 TL"},
        {"999999", "1000000", "-1 TL"},
        {"999999", "-1", "+1.000.000 TL"},
        {"5", "5", "0 TL"},
        {"0", "300", "-300 TL"},
        {"123456789012345678901234567890", "1", "+123.456.789.012.345.678.901.234.567.889 TL"},
    };
    const auto signedInteger = [](std::string_view text) {
        // ExactInteger takes its digits and its sign separately, so a leading '-' is stripped and
        // passed as the flag.
        return text.starts_with('-') ? ExactInteger(text.substr(1), true) : ExactInteger(text);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.now) + " - " + std::string(c.before));
        EXPECT_EQ(signedLiraText(signedInteger(c.now) - signedInteger(c.before)), c.text);
    }
}

} // namespace
} // namespace zelora
