// The holdings' total through a run of updates: valued from the page the board reads, kept through
// a failed update, told again at once when the holdings change, and its change since the update
// before.
#include "quote/board_keeper.h"
#include "quote/holdings_total.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

Holding holding(std::string_view symbol, std::string_view amount,
                std::optional<std::string_view> cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

std::string record(std::string_view symbol, std::string_view buy)
{
    return "{\"sembolkisa\":\"" + std::string(symbol) + "\",\"alis\":\"" + std::string(buy)
        + "\",\"satis\":\"" + std::string(buy) + "\",\"yuzdedegisim\":\"0\"},";
}

std::string page(const std::string &records)
{
    return "<script>var $altinData = [" + records + "];</script>";
}

class HoldingsTotalTest : public testing::Test
{
protected:
    // The update as the widget makes it: the keeper reads the page, the total takes its prices.
    void read(const std::string &body, RequestEnd end = RequestEnd::Complete)
    {
        RequestResult result;
        result.end = end;
        result.status = end == RequestEnd::Complete ? 200 : 500;
        result.body = body;
        if (keeper.quoteEnded(result, std::nullopt))
            total.pricesRead(keeper.holdingPrices());
    }
    void setHoldings(std::vector<Holding> holdings)
    {
        keeper.setHoldingSymbols(holdingSymbols(holdings));
        total.setHoldings(std::move(holdings), keeper.holdingPrices());
    }

    BoardKeeper keeper {
        {{makeDisplayFormat({}), makeParseFormat({})}, [](std::chrono::system_clock::time_point) {
             return UpdateTimes {"14:05", "15.12.2026 14:05:00"};
         }}};
    HoldingsTotal total;
};

// The user of the issue: 12,5 g of gold and three çeyrek bought at 9.800 TL each.
TEST_F(HoldingsTotalTest, TheTotalFollowsEachReadAndTellsItsChange)
{
    setHoldings({holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")});
    EXPECT_EQ(total.display().text, "Varlık: eksik") << "no page has been read yet";

    read(page(record("EURTRY", "50.1") + record("GLDGR", "2950.52")
              + record("CEYREKALTIN", "10050.40")));
    EXPECT_EQ(total.display(),
              (HoldingsDisplay {"Varlık: 67.033 TL",
                                "12,5 gram Altın: 36.882 TL\n"
                                "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)"}));

    read(page(record("GLDGR", "3000") + record("CEYREKALTIN", "10050.40")));
    EXPECT_EQ(total.display().text, "Varlık: 67.651 TL");
    EXPECT_TRUE(total.display().hint.ends_with("\nDeğişim: +618 TL")) << total.display().hint;

    // A failed update keeps the prices shown, and the total with them.
    read("", RequestEnd::Unreachable);
    EXPECT_EQ(total.display().text, "Varlık: 67.651 TL");

    // A holding added is valued at once from the last page, and no change is told for it.
    setHoldings(
        {holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800"), holding("EURTRY", "100")});
    EXPECT_EQ(total.display().text, "Varlık: eksik") << "the last page had no euro";
    setHoldings({holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")});
    EXPECT_EQ(total.display().text, "Varlık: 67.651 TL");
    EXPECT_EQ(total.display().hint.find("Değişim"), std::string::npos);

    // A page without the çeyrek: not counted as 0, and no change against a total that is not one.
    read(page(record("GLDGR", "3000") + record("CEYREKALTIN", "—")));
    EXPECT_EQ(total.display().text, "Varlık: eksik");
    EXPECT_TRUE(total.display().hint.ends_with("3 adet Çeyrek Altın: fiyatı okunamadı"))
        << total.display().hint;
    read(page(record("GLDGR", "3000") + record("CEYREKALTIN", "10050.40")));
    EXPECT_EQ(total.display().hint.find("Değişim"), std::string::npos);
}

TEST_F(HoldingsTotalTest, NothingWithoutHoldings)
{
    read(page(record("GLDGR", "3000")));
    EXPECT_EQ(total.display(), HoldingsDisplay {});
    EXPECT_TRUE(keeper.holdingPrices().empty());
}

} // namespace
} // namespace zelora
