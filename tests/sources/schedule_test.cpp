/*
 * Tests the timing rules. refreshInterval gives a provider's polling period from the user's
 * setting, and liveIntervalChoices lists the allowed settings. nextBulletinAsk gives when the
 * central bank bulletin should next be fetched, from the current moment and the date of the last
 * bulletin read. previousBulletinAddresses lists the bulletins to try when looking for the one
 * before.
 */
#include "sources/istanbul_time.h"
#include "sources/schedule.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

using namespace std::chrono_literals;

TEST(Schedule, PageAndDemoKeepTheMinuteAndLiveFeedsTakeTheChosenInterval)
{
    struct Case
    {
        ProviderId id;
        int setting;
        std::chrono::seconds expected;
    };
    // Page and Demo stay at 60s whatever the setting, and Tcmb stays at 3600s. A live feed takes
    // its setting only if that setting is one of the listed choices; any other value falls back to
    // 120s.
    const Case cases[] = {
        {ProviderId::Page, 600, 60s},
        {ProviderId::Demo, 1800, 60s},
        {ProviderId::Altinkaynak, 60, 60s},
        {ProviderId::Altinkaynak, 120, 120s},
        {ProviderId::Truncgil, 300, 300s},
        {ProviderId::Truncgil, 600, 600s},
        {ProviderId::Truncgil, 900, 900s},
        {ProviderId::Altinkaynak, 1800, 1800s},
        // Not a choice of the list: the default, never a faster or an endless cycle.
        {ProviderId::Altinkaynak, 30, 120s},
        {ProviderId::Truncgil, 0, 120s},
        {ProviderId::Truncgil, -60, 120s},
        {ProviderId::Truncgil, 7200, 120s},
        {ProviderId::Tcmb, 60, 3600s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(refreshInterval(c.id, c.setting), c.expected);
    }
    // The list of choices is checked in full and in order.
    EXPECT_EQ(std::vector<int>(liveIntervalChoices().begin(), liveIntervalChoices().end()),
              (std::vector<int> {60, 120, 300, 600, 900, 1800}));
}

// Builds a moment on the Istanbul clock for a day of June 2026.
QDateTime istanbul(int day, int hour, int minute)
{
    // June 2026: the 19th is a Friday, the 20th a Saturday, the 22nd a Monday.
    return istanbulTime(QDate(2026, 6, day), QTime(hour, minute));
}

TEST(Schedule, BulletinIsAskedQuarterHourlyInItsHourOnWeekdaysUntilReadAndHourlyOtherwise)
{
    const QDate friday(2026, 6, 19);
    const QDate thursday(2026, 6, 18);
    struct Case
    {
        const char *what;
        QDateTime now;
        std::optional<QDate> lastBulletin;
        QDateTime expected;
    };
    // On a weekday without that day's bulletin, asks start at 15:30 and repeat each quarter hour
    // up to 17:30; otherwise the next ask is an hour later. At 14:50 the hourly 15:50 is pulled
    // back to 15:30. At 17:20, 17:35 would pass 17:30, so the next ask is 18:20. Weekends and a
    // bulletin of the same day skip this window.
    const Case cases[] = {
        {"weekday morning: hourly", istanbul(19, 9, 10), thursday, istanbul(19, 10, 10)},
        {"the hour before stops at 15:30", istanbul(19, 14, 50), thursday, istanbul(19, 15, 30)},
        {"at start with nothing read", istanbul(19, 15, 0), std::nullopt, istanbul(19, 15, 30)},
        {"15:30 waiting: a quarter later", istanbul(19, 15, 30), thursday, istanbul(19, 15, 45)},
        {"16:40 waiting", istanbul(19, 16, 40), thursday, istanbul(19, 16, 55)},
        {"17:15 waiting: the last ask at 17:30", istanbul(19, 17, 15), thursday,
         istanbul(19, 17, 30)},
        {"17:20 waiting: past the hour, hourly", istanbul(19, 17, 20), thursday,
         istanbul(19, 18, 20)},
        {"today's read at 15:45: hourly", istanbul(19, 15, 45), friday, istanbul(19, 16, 45)},
        {"a Saturday with Friday's bulletin asks nothing extra", istanbul(20, 15, 30), friday,
         istanbul(20, 16, 30)},
        {"Saturday before 15:30 is not stopped there", istanbul(20, 15, 0), friday,
         istanbul(20, 16, 0)},
        {"Monday morning with Friday's", istanbul(22, 14, 45), friday, istanbul(22, 15, 30)},
        {"Monday in the hour", istanbul(22, 16, 0), friday, istanbul(22, 16, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is also run with the moment expressed in UTC, so the result must not depend on
        // the zone of the given clock.
        EXPECT_EQ(nextBulletinAsk(c.now, c.lastBulletin), c.expected);
        // The same moment on a clock of another zone gives the same next moment.
        EXPECT_EQ(nextBulletinAsk(c.now.toUTC(), c.lastBulletin), c.expected);
    }
}

TEST(Schedule, ThePreviousBulletinIsLookedForOnTheWeekdaysOfTheTenDaysBefore)
{
    // Goes back ten calendar days from the given date, keeps only weekdays, newest first, and puts
    // each address on the given base host.
    const QList<QUrl> addresses = previousBulletinAddresses(QDate(2026, 6, 22), u"127.0.0.1:1");
    QStringList paths;
    for (const QUrl &url : addresses)
        paths.append(url.path());
    // Monday the 22nd: back from Friday, over the weekends, down to Friday the 12th.
    EXPECT_EQ(paths,
              (QStringList {"/kurlar/202606/19062026.xml", "/kurlar/202606/18062026.xml",
                            "/kurlar/202606/17062026.xml", "/kurlar/202606/16062026.xml",
                            "/kurlar/202606/15062026.xml", "/kurlar/202606/12062026.xml"}));
    EXPECT_EQ(addresses.front().host(), "127.0.0.1");
    // Across a month and a year.
    EXPECT_EQ(previousBulletinAddresses(QDate(2026, 1, 2)).front().toString(),
              "https://www.tcmb.gov.tr/kurlar/202601/01012026.xml");
    // From 2 January 2026, the ten days before run from 1 January down to 23 December. The weekend
    // of 27–28 December is skipped, and the path switches to 202512.
    EXPECT_EQ(previousBulletinAddresses(QDate(2026, 1, 2)).back().toString(),
              "https://www.tcmb.gov.tr/kurlar/202512/23122025.xml");
}

} // namespace
} // namespace zelora
