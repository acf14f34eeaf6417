/*
 * Checks the one-line printout of valued holdings: a display built from holdings and page prices
 * becomes a tab-separated "HoldingsText" line whose fields have tabs, backslashes and line breaks
 * escaped, and no holdings print nothing.
 */
#include "quote/board_printout.h"

#include <gtest/gtest.h>

#include <variant>

namespace zelora {
namespace {

Holding holding(std::string_view symbol, std::string_view amount,
                std::optional<std::string_view> cost = {})
{
    // std::get throws on a refusal, so a holding the cases cannot read fails the test.
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

QuoteRecord buyAt(double price)
{
    QuoteRecord record;
    record.buy = price;
    record.buyRead = true;
    return record;
}

TEST(HoldingsPrintout, OneLineAfterTheBoardWithTheHintsLinesEscaped)
{
    const std::vector<Holding> holdings
        = {holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")};
    const AlertPrices page = {{"GLDGR", buyAt(2950.52)}, {"CEYREKALTIN", buyAt(10050.40)}};
    // Worked values: 12.5 × 2950.52 = 36881.5 shows as 36.882; 3 × 10050.40 = 30151.2 shows as
    // 30.151; gain 30151.2 − 29400 ≈ 751, 751 / 29400 ≈ %2,6.
    EXPECT_EQ(printHoldings(holdingsDisplay(valueHoldings(holdings, page), std::nullopt)),
              "HoldingsText\tVarlık: 67.033 TL\t12,5 gram Altın: 36.882 TL\\n"
              "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)\n");
    // With no prices, each holding says its price was unread and the total is eksik.
    EXPECT_EQ(printHoldings(holdingsDisplay(valueHoldings(holdings, {}), std::nullopt)),
              "HoldingsText\tVarlık: eksik\t12,5 gram Altın: fiyatı okunamadı\\n"
              "3 adet Çeyrek Altın: fiyatı okunamadı\n");
}

TEST(HoldingsPrintout, EscapesBothFieldsAsTheBoardDoes)
{
    EXPECT_EQ(printHoldings({"a\tb\\", "x\r\ny"}), "HoldingsText\ta\\tb\\\\\tx\\r\\ny\n");
}

TEST(HoldingsPrintout, NothingWithoutHoldings)
{
    EXPECT_EQ(printHoldings(holdingsDisplay(valueHoldings({}, {}), std::nullopt)), "");
}

} // namespace
} // namespace zelora
