/*
 * Tests readTcmbBulletin on two captured bulletins in different encodings and on written fixtures.
 * It yields one record per currency code, with TRY appended to the code. Prices are divided by the
 * stated unit, and empty or zero values count as not given. Each record's own time is the
 * bulletin's publication time.
 */
#include "sources/istanbul_time.h"
#include "sources/tcmb_reader.h"
#include "tests/sources/source_fixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelora {
namespace {

// A fixed read moment in UTC, passed to every read; the prices' own time comes from the bulletin,
// not from this value.
const QDateTime kReadAt(QDate(2026, 6, 19), QTime(13, 40), QTimeZone::utc());

struct Expected
{
    const char *symbol;
    std::optional<double> buy;
    std::optional<double> sell;
};

// Checks only the listed symbols. Presence of buy and sell must match before values are compared,
// and an ASSERT failure leaves only this helper, for the current symbol.
void expectPrices(const SourceAnswer &answer, std::initializer_list<Expected> expected)
{
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.symbol);
        const SourceRecord *record = findRecord(answer, e.symbol);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->buy.has_value(), e.buy.has_value());
        ASSERT_EQ(record->sell.has_value(), e.sell.has_value());
        if (e.buy) {
            EXPECT_DOUBLE_EQ(*record->buy, *e.buy);
        }
        if (e.sell) {
            EXPECT_DOUBLE_EQ(*record->sell, *e.sell);
        }
    }
}

TEST(TcmbReader, UtfEightBulletinGivesForexRatesPerOneUnitAndTheBulletinsDate)
{
    const SourceAnswer answer
        = readTcmbBulletin(test::capturedAnswer("tcmb-today-2020-10-08.xml"), kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.sourceName, "TCMB");
    EXPECT_EQ(answer.bulletinDate, QDate(2020, 10, 8));
    EXPECT_EQ(answer.records.size(), 20u);
    // The yen is quoted per 100 units, so 7.4287 in the bulletin becomes 0.074287 per yen. An
    // empty selling element leaves XDR with a buy only.
    expectPrices(answer,
                 {
                     {"USDTRY", 7.8931, 7.9073},
                     {"KWDTRY", 25.6252, 25.9606},
                     {"JPYTRY", 7.4287 / 100, 7.4779 / 100}, // quoted per 100 yen
                     {"XDRTRY", 11.1446, std::nullopt}, // "<ForexSelling/>"
                 });
    // The bulletin's prices are those of its publication, 15:30 in Istanbul.
    EXPECT_EQ(findRecord(answer, "USDTRY")->ownTime,
              istanbulTime(QDate(2020, 10, 8), QTime(15, 30)));
}

TEST(TcmbReader, IsoEightBulletinOfOtherAttributeOrderAndElementsReadsAlike)
{
    const SourceAnswer answer = readTcmbBulletin(
        test::capturedAnswer("tcmb-bulletin-2013-04-22-iso-8859-9.xml"), kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.bulletinDate, QDate(2013, 4, 22));
    EXPECT_EQ(answer.records.size(), 19u);
    expectPrices(answer,
                 {
                     {"USDTRY", 1.8016, 1.8048},
                     {"DKKTRY", 0.31475, 0.31630},
                     {"JPYTRY", 1.8015 / 100, 1.8134 / 100},
                     {"IRRTRY", 0.01461 / 100, 0.01480 / 100},
                     {"XDRTRY", 2.7088, std::nullopt},
                 });
}

TEST(TcmbReader, DeclaredIsoEightLettersAreDecodedAndTheLiraItselfIsNoRate)
{
    const QByteArray bulletin = test::fixtureAnswer("tcmb-iso-8859-9-letters.xml");
    const SourceAnswer answer = readTcmbBulletin(bulletin, kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    ASSERT_EQ(answer.records.size(), 1u);
    expectPrices(answer, {{"CHFTRY", 1.9183, 1.9307}});

    // The same bytes declared as UTF-8 are not well formed: the declaration is what is honoured.
    QByteArray mislabelled = bulletin;
    mislabelled.replace("ISO-8859-9", "UTF-8");
    EXPECT_EQ(readTcmbBulletin(mislabelled, kReadAt).outcome, SourceOutcome::Unreadable);
}

TEST(TcmbReader, EveryFormOfAnEmptyValueAndAZeroAreNotGivenAndCodesAreFoundWherever)
{
    const SourceAnswer answer
        = readTcmbBulletin(test::fixtureAnswer("tcmb-empty-forms.xml"), kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.bulletinDate, QDate(2026, 6, 19));
    // Empty elements, blank or line-break text and a zero all mean not given, and the code is
    // found wherever the currency element carries it.
    expectPrices(answer,
                 {
                     {"EURTRY", std::nullopt, 53.1044}, // <ForexBuying/>
                     {"USDTRY", 46.4102, std::nullopt}, // <ForexSelling></ForexSelling>
                     {"GBPTRY", std::nullopt, std::nullopt}, // blanks and a line break
                     {"JPYTRY", 0.28651, 0.28841},
                     {"KWDTRY", std::nullopt, 151.9001}, // 0; CurrencyCode alone
                 });
}

TEST(TcmbReader, AUnitThatCannotDivideGivesNoPriceAndAMissingUnitIsOne)
{
    // A unit of 0 gives no price for AAA. An empty or absent unit counts as 1, so BBB and CCC buy
    // at 2. A lowercase "usd" is not taken as a code. The first CCC is kept and the later one with
    // 9 is ignored, leaving three records.
    const SourceAnswer answer = readTcmbBulletin(
        R"(<Tarih_Date Tarih="19.06.2026"><Currency Kod="AAA"><Unit>0</Unit>)"
        R"(<ForexBuying>2</ForexBuying></Currency><Currency Kod="BBB"><Unit/>)"
        R"(<ForexBuying>2</ForexBuying></Currency><Currency Kod="CCC"><ForexBuying>2)"
        R"(</ForexBuying></Currency><Currency Kod="usd"><ForexBuying>2</ForexBuying>)"
        R"(</Currency><Currency Kod="CCC"><ForexBuying>9</ForexBuying></Currency></Tarih_Date>)",
        kReadAt);
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.records.size(), 3u); // "usd" is no code; the second CCC is ignored
    expectPrices(answer,
                 {{"AAATRY", std::nullopt, std::nullopt},
                  {"BBBTRY", 2, std::nullopt},
                  {"CCCTRY", 2, std::nullopt}});
}

} // namespace
} // namespace zelora
