/*
 * Tests readTruncgil. It reads a JSON object whose members, under Turkish keys, map to known
 * symbols with buy, sell and a daily change given by the source. An unknown member keeps its own
 * key as symbol and name. Members that are not objects, and prices of zero, are dropped.
 */
#include "sources/istanbul_time.h"
#include "sources/truncgil_reader.h"
#include "tests/sources/source_fixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelora {
namespace {

// A fixed read moment in UTC. The records' own time is expected from the feed's update date
// instead.
const QDateTime kReadAt(QDate(2026, 6, 19), QTime(13, 11), QTimeZone::utc());

struct Expected
{
    const char *symbol;
    std::optional<double> buy;
    std::optional<double> sell;
    std::optional<double> change;
    const char *changeText;
};

TEST(TruncgilReader, MembersWithTurkishKeysGiveBuySellAndTheDailyChange)
{
    const SourceAnswer answer = readTruncgil(test::fixtureAnswer("truncgil-today.json"), kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.sourceName, "Truncgil Finans");
    // Mapped members carry an empty name, while "18-ayar-altin" is unmapped and keeps its key as
    // both symbol and name. YIA22 has a buy only.
    const Expected expected[] = {
        {"USDTRY", 46.482, 46.641, 0.08, "0,08"},
        {"EURTRY", 52.871, 53.192, -0.62, "-0,62"},
        {"JPYTRY", 0.2831, 0.289, 0.0, "0,00"},
        {"GLDGR", 6383.95, 6384.71, -0.31, "-0,31"},
        {"CEYREKALTIN", 10437, 10670, -0.29, "-0,29"},
        {"CUMHURIYETALTINI", 42160, 43260, -0.27, "-0,27"},
        {"YIA22", 5804.23, std::nullopt, -0.31, "-0,31"},
        {"XAGGR", 49.609, 49.664, 1.12, "1,12"},
        {"18-ayar-altin", 4723, 4980, -0.30, "-0,30"},
    };
    // Every record but the dollar ounce is expected, so the count must equal the expected rows.
    EXPECT_EQ(answer.records.size(), std::size(expected)); // the dollar ounce is left out
    // Every member shares one own time, 16:10 in Istanbul, taken from the feed rather than from
    // the read moment.
    const QDateTime ownTime = istanbulTime(QDate(2026, 6, 19), QTime(16, 10));
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.symbol);
        const SourceRecord *record = findRecord(answer, e.symbol);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->buy, e.buy);
        EXPECT_EQ(record->sell, e.sell);
        ASSERT_TRUE(record->change);
        EXPECT_DOUBLE_EQ(*record->change, *e.change);
        EXPECT_EQ(record->changeText, e.changeText);
        EXPECT_EQ(record->changeBasis, ChangeBasis::Source);
        EXPECT_EQ(record->ownTime, ownTime);
    }
    EXPECT_EQ(findRecord(answer, "ons"), nullptr);
    EXPECT_EQ(findRecord(answer, "18-ayar-altin")->name, "18-ayar-altin");
    EXPECT_EQ(findRecord(answer, "GLDGR")->name, "");
}

TEST(TruncgilReader, AMemberWithoutChangeOrTimeStillGivesItsPrices)
{
    // A sell of "0" is not given, and an empty change leaves no change with basis None. "dün" is
    // no readable date, so there is no own time. The string and array members are skipped.
    // "-0,31%" is read as -0.31.
    const SourceAnswer answer = readTruncgil(
        R"({"Update_Date":"dün","USD":{"Alış":"46,48","Satış":"0","Değişim":""},
            "gram-altin":{"Satış":"6.384,71","Değişim":"-0,31%"},"Kaynak":"x","EUR":[1]})",
        kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    ASSERT_EQ(answer.records.size(), 2u);
    const SourceRecord *usd = findRecord(answer, "USDTRY");
    ASSERT_NE(usd, nullptr);
    EXPECT_EQ(usd->buy, 46.48);
    EXPECT_EQ(usd->sell, std::nullopt);
    EXPECT_EQ(usd->change, std::nullopt);
    EXPECT_EQ(usd->changeBasis, ChangeBasis::None);
    EXPECT_FALSE(usd->ownTime.isValid());
    const SourceRecord *gram = findRecord(answer, "GLDGR");
    ASSERT_NE(gram, nullptr);
    EXPECT_EQ(gram->buy, std::nullopt);
    EXPECT_EQ(gram->change, -0.31);
}

TEST(TruncgilReader, AnUnknownKeyNeverTakesTheSymbolOfAKnownOneAndAnEmptyKeyIsNoInstrument)
{
    // Keys already named like symbols, and the empty key, give no records. So GLDGR and USDTRY
    // come only from "gram-altin" and "USD", and exactly two records remain.
    const SourceAnswer answer = readTruncgil(
        R"({"GLDGR":{"Alış":"1,00"},"USDTRY":{"Alış":"2,00"},"":{"Alış":"3,00"},
            "gram-altin":{"Alış":"6.383,95"},"USD":{"Alış":"46,48"}})",
        kReadAt);
    ASSERT_EQ(answer.records.size(), 2u);
    EXPECT_EQ(findRecord(answer, "GLDGR")->buy, 6383.95);
    EXPECT_EQ(findRecord(answer, "USDTRY")->buy, 46.48);
}

} // namespace
} // namespace zelora
