// The four ranges a chart shows ("Gün", "Hafta", "Ay", "Yıl") and the time span of each.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace zelora {

enum class ChartRange { Day, Week, Month, Year };

inline constexpr std::array<ChartRange, 4> kChartRanges
    = {ChartRange::Day, ChartRange::Week, ChartRange::Month, ChartRange::Year};

// fromUtc <= time < toUtc, in seconds since the epoch.
struct TimeSpan
{
    std::int64_t fromUtc = 0;
    std::int64_t toUtc = 0;
    std::int64_t length() const { return toUtc - fromUtc; }
};

// The day is today from midnight in now's time zone; the others the last 7, 30 and 365 days.
// The span ends a moment after now, so that a quote of this very second is in it.
TimeSpan chartSpan(ChartRange range, const QDateTime &now);

QString rangeTabText(ChartRange range); // "Gün"
QString rangeSpokenName(ChartRange range); // "bugün"
QString rangeChangeName(ChartRange range); // "günün değişimi"

} // namespace zelora
