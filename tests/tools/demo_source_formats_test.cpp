// The demo feed's routes in the public sources' formats, read back by the widget's own readers.
#include "sources/istanbul_time.h"
#include "sources/source_readers.h"
#include "tools/demo_feed_routes.h"
#include "tools/demo_source_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace zelora {
namespace {

// Friday 19 June 2026, 16:10 in Istanbul: the day's bulletin is out.
const QDateTime kFriday = istanbulTime(QDate(2026, 6, 19), QTime(16, 10));

// Each test drives one routes object over a fixed model and a clock it controls, and reads every
// source-format answer back with the widget's own readers.
class DemoSourceRoutes : public ::testing::Test
{
protected:
    DemoResponse get(const QByteArray &path, const QByteArray &etag = {},
                     const QByteArray &since = {})
    {
        // Target and path are the same because no query is sent. The referer is empty, and etag
        // and since become the If-None-Match and If-Modified-Since values.
        DemoRequest request {"GET", path, path, {}, etag, since};
        return m_routes.respond(request);
    }

    // Tests move this to change what the routes' clock returns, since the lambda reads it on every
    // call.
    QDateTime m_now = kFriday;
    // A fixed value where the feed's main passes a random 64-bit one.
    DemoPriceModel m_model {11};
    // Declared after m_model and m_now, so both exist before the routes take a reference to the
    // model and a clock that reads m_now.
    DemoFeedRoutes m_routes {m_model, [this] { return m_now; }};
};

// An unknown symbol throws with its name instead of returning some other quote, so a mistyped
// symbol fails the test loudly.
const DemoQuote &quoteOf(const DemoPriceModel &model, const char *symbol)
{
    for (const DemoQuote &q : model.quotes()) {
        if (q.instrument->shortSymbol == QLatin1String(symbol))
            return q;
    }
    throw std::logic_error(symbol);
}

// Written with `decimals` decimals: read back within half of the last one.
void expectPrice(std::optional<double> read, double price, int decimals)
{
    ASSERT_TRUE(read);
    // With 2 decimals the tolerance is 0.005 plus 1e-9, so rounding to the written digits still
    // passes.
    EXPECT_NEAR(*read, price, 0.5 * std::pow(10.0, -decimals) + 1e-9);
}

TEST_F(DemoSourceRoutes, DealerBoardsReadBackAsTheDemosPricesWithoutTheDollarOunce)
{
    const DemoResponse gold = get("/public/Gold");
    const DemoResponse currency = get("/public/Currency");
    ASSERT_EQ(gold.status, 200);
    ASSERT_EQ(currency.status, 200);
    EXPECT_EQ(gold.contentType, "application/json; charset=utf-8");
    // Both reads use the same now, which is also the moment of the first and only step.
    const SourceAnswer goldRead = readSourceAnswer(SourceFormat::AltinkaynakGold, gold.body, m_now);
    const SourceAnswer liraRead
        = readSourceAnswer(SourceFormat::AltinkaynakCurrency, currency.body, m_now);
    ASSERT_EQ(goldRead.outcome, SourceOutcome::Read);
    ASSERT_EQ(liraRead.outcome, SourceOutcome::Read);
    // Each of these codes must be present and carry the model's buy and sell to two decimals,
    // stamped with the moment the board was made.
    for (const char *symbol : {"GLDGR", "GLDGRHAS", "CEYREKALTIN", "TAMALTIN", "YIA22", "XAGGR"}) {
        SCOPED_TRACE(symbol);
        const SourceRecord *record = findRecord(goldRead, symbol);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->name.empty()); // every code is one the widget knows
        expectPrice(record->buy, quoteOf(m_model, symbol).buy(), 2);
        expectPrice(record->sell, quoteOf(m_model, symbol).sell(), 2);
        EXPECT_EQ(record->ownTime, kFriday);
    }
    // The gold board holds 9 records, and the dollar ounce is not one of them.
    EXPECT_EQ(goldRead.records.size(), 9u);
    EXPECT_EQ(findRecord(goldRead, "XAUUSD"), nullptr);
    // Currency rates are checked to 3 decimals, and the yen's to 4.
    expectPrice(findRecord(liraRead, "USDTRY")->buy, quoteOf(m_model, "USDTRY").buy(), 3);
    expectPrice(findRecord(liraRead, "JPYTRY")->sell, quoteOf(m_model, "JPYTRY").sell(), 4);
    expectPrice(findRecord(liraRead, "KWDTRY")->sell, quoteOf(m_model, "KWDTRY").sell(), 3);
}

TEST_F(DemoSourceRoutes, TodayJsonReadsBackWithTheDemosChange)
{
    const DemoResponse today = get("/today.json");
    ASSERT_EQ(today.status, 200);
    const SourceAnswer read = readSourceAnswer(SourceFormat::TruncgilToday, today.body, m_now);
    ASSERT_EQ(read.outcome, SourceOutcome::Read);
    for (const char *symbol : {"USDTRY", "EURTRY", "GLDGR", "CUMHURIYETALTINI", "YIA22", "XAGGR"}) {
        SCOPED_TRACE(symbol);
        const SourceRecord *record = findRecord(read, symbol);
        ASSERT_NE(record, nullptr);
        const DemoQuote &quote = quoteOf(m_model, symbol);
        // Lira rates are checked to 4 decimals and gold prices to 2.
        const int decimals = std::string_view(symbol).ends_with("TRY") ? 4 : 2;
        expectPrice(record->buy, quote.buy(), decimals);
        expectPrice(record->sell, quote.sell(), decimals);
        expectPrice(record->change, quote.changePercent(), 2);
        EXPECT_EQ(record->ownTime, kFriday);
    }
    // Neither the ounce entry nor XAUUSD may appear in the read.
    EXPECT_EQ(findRecord(read, "ons"), nullptr);
    EXPECT_EQ(findRecord(read, "XAUUSD"), nullptr);
}

TEST_F(DemoSourceRoutes, BulletinsReadBackPerUnitAndWeekendsHaveNone)
{
    const DemoResponse today = get("/kurlar/today.xml");
    ASSERT_EQ(today.status, 200);
    const SourceAnswer read = readSourceAnswer(SourceFormat::TcmbBulletin, today.body, m_now);
    ASSERT_EQ(read.outcome, SourceOutcome::Read);
    // At 16:10 on a Friday, the current bulletin is that Friday's.
    EXPECT_EQ(read.bulletinDate, QDate(2026, 6, 19));
    const DemoQuote &yen = quoteOf(m_model, "JPYTRY");
    // The yen is written per 100 with four decimals, so it reads back to six.
    expectPrice(findRecord(read, "JPYTRY")->buy,
                bulletinRate(yen, QDate(2026, 6, 19)) * (1 - yen.instrument->spread / 2), 6);
    // The dated path for today gives exactly the same bytes as today.xml.
    EXPECT_EQ(get("/kurlar/202606/19062026.xml").body, today.body);

    // A Saturday: today's bulletin is Friday's; there is no dated bulletin of the day itself.
    m_now = istanbulTime(QDate(2026, 6, 20), QTime(11, 0));
    // The Saturday's today.xml is still Friday's bulletin, byte for byte.
    EXPECT_EQ(get("/kurlar/today.xml").body, today.body);
    // The 20th and 21st fall on a weekend, so respondInSourceFormat answers 404 for them.
    EXPECT_EQ(get("/kurlar/202606/20062026.xml").status, 404);
    EXPECT_EQ(get("/kurlar/202606/21062026.xml").status, 404);
    // An earlier weekday is still served and reads back with its own date.
    const DemoResponse thursday = get("/kurlar/202606/18062026.xml");
    ASSERT_EQ(thursday.status, 200);
    EXPECT_EQ(readSourceAnswer(SourceFormat::TcmbBulletin, thursday.body, m_now).bulletinDate,
              QDate(2026, 6, 18));
    // The path does not give a date, so the request falls through the other routes to the plain
    // 404.
    EXPECT_EQ(get("/kurlar/202607/18062026.xml").status, 404); // the month folder is wrong
    // 22 June is after the current bulletin date, the 19th, so it is refused.
    EXPECT_EQ(get("/kurlar/202606/22062026.xml").status, 404); // Monday's is not out yet
}

TEST_F(DemoSourceRoutes, AnAnswerAskedForAgainWithItsValidatorsIsNotModifiedUntilThePricesMove)
{
    // The same checks hold for a board, for today.json and for a bulletin.
    for (const QByteArray path : {"/public/Gold", "/today.json", "/kurlar/today.xml"}) {
        SCOPED_TRACE(path.toStdString());
        const DemoResponse first = get(path);
        ASSERT_FALSE(first.etag.isEmpty());
        ASSERT_FALSE(first.lastModified.isEmpty());
        const DemoResponse byTag = get(path, first.etag);
        EXPECT_EQ(byTag.status, 304);
        EXPECT_TRUE(byTag.body.isEmpty());
        // A 304 must not carry a Content-Length.
        EXPECT_FALSE(byTag.toBytes().contains("Content-Length"));
        EXPECT_EQ(get(path, {}, first.lastModified).status, 304);
        // If-None-Match takes priority when present, so a wrong tag gives 200 even alongside a
        // matching date.
        EXPECT_EQ(get(path, "\"other\"", first.lastModified).status, 200); // the tag decides
    }
    // A minute later the boards have moved; the bulletin of the day has not.
    const DemoResponse gold = get("/public/Gold");
    const DemoResponse bulletin = get("/kurlar/today.xml");
    // Sixty seconds is exactly one board minute, so the next board request moves the prices and
    // its tag no longer matches.
    m_now = m_now.addSecs(60);
    const DemoResponse moved = get("/public/Gold", gold.etag);
    EXPECT_EQ(moved.status, 200);
    EXPECT_NE(moved.body, gold.body);
    // The new Last-Modified is 60 seconds past the old one, so the old date no longer counts as
    // current.
    EXPECT_EQ(get("/public/Gold", {}, gold.lastModified).status, 200);
    // The bulletin route never steps the model, and its tag still matches.
    EXPECT_EQ(get("/kurlar/today.xml", bulletin.etag).status, 304);
}

} // namespace
} // namespace zelora
