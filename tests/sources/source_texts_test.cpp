/*
 * Tests the texts built for the status line and its hints. They are the newest own time of the
 * shown rows in the user's zone, the source and read-moment lines, the bulletin status, the
 * per-provider hints, and the conversion of a source record into a quote record for the board and
 * alerts.
 */
#include "sources/istanbul_time.h"
#include "sources/source_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelora {
namespace {

// Builds a record with only its symbol and own time; an invalid QDateTime means the record has no
// time of its own.
SourceRecord record(const char *symbol, QDateTime ownTime)
{
    SourceRecord r;
    r.symbol = symbol;
    r.ownTime = std::move(ownTime);
    return r;
}

TEST(SourceTexts, LiveStatusTellsTheNewestOwnTimeOfTheRowsShownInTheUsersZone)
{
    SourceAnswer answer;
    answer.records = {
        record("USDTRY", istanbulTime(QDate(2026, 6, 19), QTime(16, 8, 59))),
        record("GLDGR", istanbulTime(QDate(2026, 6, 19), QTime(16, 10, 2))),
        record("EURTRY", {}), // no time of its own
        record("XAGGR", istanbulTime(QDate(2026, 6, 19), QTime(16, 30))), // not shown
    };
    const std::vector<std::string> shown {"EURTRY", "USDTRY", "GLDGR"};
    // Only the shown symbols count, and records without a time are skipped. XAGGR's later 16:30 is
    // ignored, leaving GLDGR's 16:10:02.
    const QDateTime newest = newestOwnTime(answer, shown);
    EXPECT_EQ(newest, istanbulTime(QDate(2026, 6, 19), QTime(16, 10, 2)));

    const QTimeZone istanbul = istanbulZone();
    // A fixed UTC+2 offset. Istanbul is UTC+3, so 16:10 shows as 15:10, and seconds are dropped
    // from the status.
    const QTimeZone berlinSummer(2 * 3600);
    EXPECT_EQ(liveStatus(newest, istanbul), "Son Güncelleme 16:10");
    EXPECT_EQ(liveStatus(newest, berlinSummer), "Son Güncelleme 15:10");
    EXPECT_EQ(pricesTimeHintLine(newest, istanbul), "Fiyatların zamanı: 19.06.2026 16:10");
    // Just after midnight in Istanbul is still the day before in London.
    EXPECT_EQ(pricesTimeHintLine(istanbulTime(QDate(2026, 6, 20), QTime(0, 30)), QTimeZone(3600)),
              "Fiyatların zamanı: 19.06.2026 22:30");

    const std::vector<std::string> timeless {"EURTRY", "TAMALTIN"};
    // When none of the shown rows has a time of its own, the result is an invalid QDateTime.
    EXPECT_FALSE(newestOwnTime(answer, timeless).isValid());
}

TEST(SourceTexts, StatusHintNamesTheSourceThePricesTimeAndTheMomentRead)
{
    const QDateTime own = istanbulTime(QDate(2026, 6, 19), QTime(16, 10, 2));
    const QDateTime readAt = istanbulTime(QDate(2026, 6, 19), QTime(16, 11, 40));
    EXPECT_EQ(sourceStatusHint(ProviderId::Altinkaynak, own, readAt, istanbulZone()),
              "Kaynak: Altınkaynak\nFiyatların zamanı: 19.06.2026 16:10\nOkunduğu an: 16:11");
    // With no own time, the prices' time line is left out of the hint and only the source and read
    // moment remain.
    EXPECT_EQ(sourceStatusHint(ProviderId::Truncgil, {}, readAt, istanbulZone()),
              "Kaynak: Truncgil Finans\nOkunduğu an: 16:11");
    EXPECT_EQ(bulletinStatus(QDate(2026, 6, 19)), "TCMB 19.06.2026");
    EXPECT_EQ(sourceHintLine(ProviderId::Tcmb), "Kaynak: TCMB");
    EXPECT_EQ(notCarriedHint(ProviderId::Tcmb), "TCMB bu fiyatı yayımlamıyor");
    EXPECT_EQ(changeBasisHint(ChangeBasis::PreviousBulletin), "Önceki bültene göre");
    EXPECT_EQ(changeBasisHint(ChangeBasis::PreviousPrice), "Önceki fiyata göre");
    EXPECT_EQ(changeBasisHint(ChangeBasis::Source), "");
}

TEST(SourceTexts, APriceNotGivenIsNotReadForTheBoardAndItsAlerts)
{
    SourceRecord half;
    half.buy = 46.49;
    half.change = -0.62;
    half.changeText = "-0,62";
    // buyRead and sellRead follow whether each price was given; the change and its text are
    // carried over unchanged.
    const QuoteRecord quote = toQuoteRecord(half);
    EXPECT_TRUE(quote.buyRead);
    EXPECT_EQ(quote.buy, 46.49);
    EXPECT_FALSE(quote.sellRead);
    EXPECT_EQ(quote.change, -0.62);
    EXPECT_EQ(quote.changeText, "-0,62");
    EXPECT_EQ(kPriceNotGivenText, "—");
    EXPECT_EQ(kHintPriceNotGiven, "Kaynak bu fiyatı vermiyor");
}

} // namespace
} // namespace zelora
