/*
 * Turns a chart range into its time span and into the Turkish words used by the tabs, the spoken
 * summary and the change label. Each switch lists every range and lets Year fall through to the
 * return after it, so every path returns a value.
 */
#include "chart/chart_range.h"
#include <QTimeZone>

namespace zelora {

TimeSpan chartSpan(ChartRange range, const QDateTime &now)
{
    // The span is half-open and ends one second past now, so a quote stamped with now's own second
    // still falls inside it.
    const std::int64_t end = now.toSecsSinceEpoch() + 1;
    constexpr std::int64_t kDay = 86400;
    switch (range) {
    case ChartRange::Day:
        // Day starts at midnight of now's date in now's time zone, so it is shorter than a full
        // day; at 09:30 on a day without a clock change it is 34201 seconds long.
        return {QDateTime(now.date(), QTime(0, 0), now.timeZone()).toSecsSinceEpoch(), end};
    case ChartRange::Week:
        return {end - 7 * kDay, end};
    case ChartRange::Month:
        return {end - 30 * kDay, end};
    case ChartRange::Year:
        break;
    }
    return {end - 365 * kDay, end};
}

QString rangeTabText(ChartRange range)
{
    switch (range) {
    case ChartRange::Day:
        return QStringLiteral("Gün");
    case ChartRange::Week:
        return QStringLiteral("Hafta");
    case ChartRange::Month:
        return QStringLiteral("Ay");
    case ChartRange::Year:
        break;
    }
    return QStringLiteral("Yıl");
}

QString rangeSpokenName(ChartRange range)
{
    switch (range) {
    case ChartRange::Day:
        return QStringLiteral("bugün");
    case ChartRange::Week:
        return QStringLiteral("son 7 gün");
    case ChartRange::Month:
        return QStringLiteral("son 30 gün");
    case ChartRange::Year:
        break;
    }
    return QStringLiteral("son 365 gün");
}

QString rangeChangeName(ChartRange range)
{
    switch (range) {
    case ChartRange::Day:
        return QStringLiteral("günün değişimi");
    case ChartRange::Week:
        return QStringLiteral("haftanın değişimi");
    case ChartRange::Month:
        return QStringLiteral("ayın değişimi");
    case ChartRange::Year:
        break;
    }
    return QStringLiteral("yılın değişimi");
}

} // namespace zelora
