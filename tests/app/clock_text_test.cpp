/*
 * Checks that statusTimeText gives hour and minute, zero-padded on a 24-hour clock, joined by the
 * time separator of the locale passed in.
 */
#include "app/clock_text.h"

#include <gtest/gtest.h>

using namespace zelora;

TEST(ClockText, HourAndMinuteWithTheLocalesSeparator)
{
    struct Case
    {
        const char *locale;
        QTime time;
        const char *expected;
    };
    // The Finnish case uses a dot, which shows the separator comes from the locale and not from a
    // fixed colon.
    const Case cases[] = {
        {"tr_TR", QTime(9, 7), "09:07"},
        {"en_US", QTime(14, 5), "14:05"}, // 24-hour clock even where the locale says 2:05 PM
        {"fi_FI", QTime(0, 0), "00.00"},
        {"de_DE", QTime(23, 59), "23:59"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(statusTimeText(c.time, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.expected));
    }
}
