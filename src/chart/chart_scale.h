// Where things go on a chart: the price axis with round ticks, the time ticks of a range, and the
// mapping of times and prices into the plot's frame.
#pragma once

#include "chart/chart_range.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimeZone>

#include <vector>

namespace zelora {

struct PriceAxis
{
    double low = 0;
    double high = 1;
    std::vector<double> ticks; // round values between low and high, ascending
};

// An axis that holds [lowest, highest] with a little room, its ticks at 1, 2 or 5 times a power
// of ten, at most maxTicks of them. A flat range (lowest == highest) gets room around the price.
PriceAxis priceAxis(double lowest, double highest, int maxTicks = 5);

struct TimeTick
{
    std::int64_t utcSeconds = 0;
    QString label;
};

// Whole local hours every 3 hours ("09:00") for a day, midnights ("Pzt") for a week, every
// seventh day of the month from the 1st ("8 Ara") for a month, first days of months ("Oca") for a
// year; only those inside the span.
std::vector<TimeTick> timeTicks(ChartRange range, TimeSpan span, const QTimeZone &zone);

// Times and prices to points in the frame, and back for times.
class ChartMapping
{
public:
    ChartMapping(const QRectF &frame, TimeSpan span, const PriceAxis &axis);
    double x(std::int64_t utcSeconds) const;
    double y(double price) const;
    QPointF point(std::int64_t utcSeconds, double price) const { return {x(utcSeconds), y(price)}; }

private:
    QRectF m_frame;
    TimeSpan m_span;
    PriceAxis m_axis;
};

} // namespace zelora
