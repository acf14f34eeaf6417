#include "quote/alert_rules.h"
#include "quote/board_update.h"
#include "quote/page_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelora {
namespace {

const AlertRule kGoldSellAtLeast {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5};
const AlertRule kGoldSellAtMost {"GLDGR", AlertSide::Sell, AlertDirection::AtMost, 2950.5};
const AlertRule kGoldBuyAtLeast {"GLDGR", AlertSide::Buy, AlertDirection::AtLeast, 2950.5};

// One update of a sequence: a sell price of the gram (buy 20 TL lower), "fail" for an update
// without fresh prices, "-" for a readable page without the gram, "?" for a gram whose buy was
// read but whose sell was not (its 0 is no price).
std::optional<AlertPrices> update(const std::string &step)
{
    if (step == "fail")
        return std::nullopt;
    AlertPrices prices {{"EURTRY", {50.1, 50.2, 0, "0", true, true}}};
    if (step == "?") {
        prices["GLDGR"] = {2940, 0, 0, "0", true, false};
    } else if (step != "-") {
        const double sell = std::stod(step);
        prices["GLDGR"] = {sell - 20, sell, 0, "0", true, true};
    }
    return prices;
}

struct SequenceCase
{
    const char *what;
    AlertRule rule;
    std::vector<std::string> steps;
    const char *fired; // one character per step: 'F' where the rule fires
};

TEST(AlertEngine, FiresOnceWhenThePriceReachesItsSideOfTheLine)
{
    const SequenceCase cases[] = {
        {"crossing up, then staying above",
         kGoldSellAtLeast,
         {"2900", "2960", "2970", "3000"},
         ".F.."},
        {"added while true: fires at the first update", kGoldSellAtLeast, {"2960", "2970"}, "F."},
        {"crossing back re-arms",
         kGoldSellAtLeast,
         {"2960", "2900", "2960", "2900", "2951"},
         "F.F.F"},
        {"equal to the line is on the side (en az)", kGoldSellAtLeast, {"2900", "2950.5"}, ".F"},
        {"equal to the line is on the side (en çok)", kGoldSellAtMost, {"2960", "2950.5"}, ".F"},
        {"en çok: falling through the line",
         kGoldSellAtMost,
         {"2960", "2940", "2930", "2960", "2900"},
         ".F..F"},
        {"the number read counts, not the rounded text (2.950,50 shown)",
         kGoldSellAtLeast,
         {"2950.4999", "2950.4999", "2950.5"},
         "..F"},
        {"a failure neither fires nor re-arms", kGoldSellAtLeast, {"2960", "fail", "2970"}, "F.."},
        {"a failure keeps the other side seen before it",
         kGoldSellAtLeast,
         {"2900", "fail", "fail", "2960"},
         "...F"},
        {"failures before the first update fire nothing",
         kGoldSellAtLeast,
         {"fail", "fail", "2960"},
         "..F"},
        {"a page without the symbol is no evaluation",
         kGoldSellAtLeast,
         {"2960", "-", "2960"},
         "F.."},
        {"a page without the symbol keeps the side seen before it",
         kGoldSellAtLeast,
         {"2900", "-", "2960"},
         "..F"},
        {"a sell the page gave no number for is no evaluation (en çok)",
         kGoldSellAtMost,
         {"2960", "?", "2940"},
         "..F"},
        {"the buy side reads the buy price",
         kGoldBuyAtLeast,
         {"2960", "2975", "2960", "2975"},
         ".F.F"},
    };
    for (const SequenceCase &c : cases) {
        AlertEngine engine;
        engine.setRules({c.rule});
        std::string fired;
        for (const std::string &step : c.steps) {
            const auto firings = engine.evaluate(update(step));
            fired += firings.empty() ? '.' : 'F';
            for (const AlertFiring &firing : firings) {
                EXPECT_EQ(firing.rule, 0u) << c.what;
                const auto prices = update(step);
                const QuoteRecord &gold = prices->at("GLDGR");
                EXPECT_EQ(firing.price, c.rule.side == AlertSide::Buy ? gold.buy : gold.sell)
                    << c.what;
            }
        }
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

TEST(AlertEngine, EditingRulesForgetsOnlyTheEditedOnes)
{
    AlertEngine engine;
    engine.setRules({kGoldSellAtLeast, kGoldSellAtMost});
    auto firings = engine.evaluate(update("2960"));
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_EQ(firings[0].rule, 0u);

    // The unchanged rule moves to another place and keeps its state; the edited one and the
    // added one have seen nothing yet and fire while true.
    AlertRule edited = kGoldSellAtMost;
    edited.price = 3000;
    const AlertRule added {"EURTRY", AlertSide::Buy, AlertDirection::AtLeast, 50};
    engine.setRules({edited, added, kGoldSellAtLeast});
    firings = engine.evaluate(update("2970"));
    ASSERT_EQ(firings.size(), 2u);
    EXPECT_EQ(firings[0].rule, 0u);
    EXPECT_EQ(firings[1].rule, 1u);
    EXPECT_EQ(firings[1].price, 50.1);

    // A rule removed and added again starts over.
    engine.setRules({});
    engine.setRules({kGoldSellAtLeast});
    EXPECT_EQ(engine.evaluate(update("2970")).size(), 1u);
}

std::string record(std::string_view symbol, std::string_view buy, std::string_view sell)
{
    return "{\"sembolkisa\":\"" + std::string(symbol) + "\",\"alis\":\"" + std::string(buy)
        + "\",\"satis\":\"" + std::string(sell) + "\",\"yuzdedegisim\":\"0\"},";
}

// The one read of a page that writes the board's rows, with the rules' symbols picked besides.
std::optional<AlertPrices> readAlertPrices(std::string_view page, const NumberFormat &parse,
                                           std::vector<std::string> symbols)
{
    QuoteBoard board;
    FurtherPicks picks {std::move(symbols), {}};
    if (!applyQuoteRows(page, board, {makeDisplayFormat({}), parse}, &picks))
        return std::nullopt;
    return picks.records;
}

TEST(ReadAlertPrices, ReadsTheLastRecordOfEverySymbolAsked)
{
    const NumberFormat parse = makeParseFormat({});
    const std::string page = "<script>var $altinData = [" + record("EURTRY", "50.1", "50.2")
        + record("TAMALTIN", "41234.5", "42345.678") + "{\"alis\":\"7\",\"satis\":\"8\"},"
        + record("EURTRY", "50.25", "50.3") + record("USDTRY", "41", "41.1")
        + record("GLDGR", "2950.4999", "2960.75") + record("ONS", "0", "yok")
        + "{\"sembolkisa\":\"CEYREK\",\"satis\":\"1,234.5\"}];</script>";
    // More symbols than the board has rows, one the page lacks, and none at all.
    const auto prices = readAlertPrices(
        page, parse, {"GLDGR", "EURTRY", "XYZ", "TAMALTIN", "USDTRY", "ONS", "CEYREK"});
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->size(), 6u);
    // A side is read where the page gives a number, 0 included; not where the member is missing
    // or is no number (a grouping character, a word).
    for (const char *symbol : {"EURTRY", "GLDGR", "TAMALTIN", "USDTRY"}) {
        EXPECT_TRUE(prices->at(symbol).buyRead) << symbol;
        EXPECT_TRUE(prices->at(symbol).sellRead) << symbol;
    }
    EXPECT_TRUE(prices->at("ONS").buyRead);
    EXPECT_FALSE(prices->at("ONS").sellRead);
    EXPECT_FALSE(prices->at("CEYREK").buyRead);
    EXPECT_FALSE(prices->at("CEYREK").sellRead);
    EXPECT_EQ(prices->at("EURTRY").buy, 50.25);
    EXPECT_EQ(prices->at("GLDGR").buy, 2950.4999);
    EXPECT_EQ(prices->at("GLDGR").sell, 2960.75);
    EXPECT_EQ(prices->at("TAMALTIN").sell, 42345.678);
    EXPECT_EQ(prices->at("USDTRY").sell, 41.1);
    EXPECT_FALSE(prices->contains("XYZ"));
    EXPECT_FALSE(prices->contains(""));

    const auto none = readAlertPrices(page, parse, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    for (const std::string &unreadable :
         {std::string("<html>no quotes</html>"), std::string("var $altinData = {\"a\":[1]};"),
          std::string("var $altinData = [{\"sembolkisa\":")}) {
        EXPECT_FALSE(readAlertPrices(unreadable, parse, {"GLDGR"})) << unreadable;
        EXPECT_FALSE(readAlertPrices(unreadable, parse, {})) << unreadable;
    }
}

// Twenty rules' symbols and the rows come from the same single pass over a large page, in its
// strict form and in a lenient one (a comment makes the strict scan give up half way).
TEST(ReadAlertPrices, OneReadServesTheRowsAndTwentySymbols)
{
    for (const char *gap : {"", "/* */"}) {
        std::string page = "var $altinData = [";
        std::vector<std::string> symbols;
        for (int i = 0; i < 5000; ++i) {
            const std::string symbol = "S" + std::to_string(i);
            if (i % 250 == 7)
                symbols.push_back(symbol);
            page += record(symbol, std::to_string(i), std::to_string(i + 1));
            if (i == 2500)
                page += gap;
        }
        page += record("GLDGR", "2950", "2960") + "];";
        ASSERT_EQ(symbols.size(), 20u);
        QuoteBoard board;
        FurtherPicks picks {symbols, {{"stale", {}}}};
        ASSERT_EQ(ProcessQuotePage(page, board, {makeDisplayFormat({}), makeParseFormat({})},
                                   "09:07", &picks),
                  PageOutcome::Updated)
            << gap;
        EXPECT_EQ(board.slot(BoardSlot::GoldSellText).text, "2.960,00") << gap;
        ASSERT_EQ(picks.records.size(), 20u) << gap << " (only this page's records)";
        EXPECT_EQ(picks.records.at("S4757").sell, 4758) << gap;
    }
}

TEST(AlertSymbols, NamesEachSymbolOnceInTheRulesOrder)
{
    EXPECT_EQ(alertSymbols({kGoldSellAtLeast, {"EURTRY"}, kGoldBuyAtLeast}),
              (std::vector<std::string> {"GLDGR", "EURTRY"}));
}

} // namespace
} // namespace zelora
