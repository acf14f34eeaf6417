/*
 * Works out where a chart's marks go: a padded price axis with round ticks, the labelled time
 * ticks of a range in a zone, and the linear mapping of times and prices into a frame. priceAxis
 * picks a 1-2-5 step and makes it finer when too few ticks would show. ChartMapping clamps every
 * result into its frame.
 */
#include "chart/chart_scale.h"

#include "chart/chart_labels.h"

#include <algorithm>
#include <cmath>

namespace zelora {
namespace {

double niceStep(double span, int maxTicks)
{
    // Splits the span into maxTicks - 1 gaps and rounds the gap up to 1, 2, 5 or 10 times its
    // power of ten; for span 7.3 and 5 ticks, rough is 1.825, power 1, step 2.
    const double rough = span / std::max(1, maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// The next smaller step of the 1, 2, 5 series: 50 → 20 → 10 → 5.
double smallerStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = std::round(step / power);
    return factor >= 5 ? 2 * power : factor >= 2 ? power : 0.5 * power;
}

int tickCount(double low, double high, double step)
{
    // Counts the multiples of step inside [low, high], with epsilons so that a multiple lying on
    // an edge survives rounding; for 0.9, 3.1 and step 1 this is 3 - 1 + 1 = 3.
    return int(std::floor(high / step + 1e-9) - std::ceil(low / step - 1e-9)) + 1;
}

} // namespace

PriceAxis priceAxis(double lowest, double highest, int maxTicks)
{
    PriceAxis axis;
    if (!std::isfinite(lowest) || !std::isfinite(highest) || lowest > highest)
        return axis;
    // A flat line sits in the middle with half a percent (or one unit at a price of 0) around it.
    const double room
        = highest > lowest ? (highest - lowest) * 0.08 : std::max(std::fabs(lowest) * 0.005, 0.01);
    axis.low = lowest - room;
    axis.high = highest + room;
    double step = niceStep(axis.high - axis.low, maxTicks);
    // One label says nothing about the scale: a range that fits between two round prices of the
    // coarser step gets the finer one, at most maxTicks of them if that can be.
    for (int finer = 0; finer < 8 && tickCount(axis.low, axis.high, step) < 3; ++finer) {
        const double next = smallerStep(step);
        // A finer step is refused only when it would pass maxTicks while the coarser one already
        // shows two ticks; with fewer than two, the finer step is taken anyway.
        if (tickCount(axis.low, axis.high, next) > maxTicks
            && tickCount(axis.low, axis.high, step) >= 2)
            break;
        step = next;
    }
    // Ticks start at the first multiple of step at or above low, and a value within a billionth of
    // a step of zero becomes exactly 0, so its label never reads as a tiny negative.
    for (double tick = std::ceil(axis.low / step) * step; tick <= axis.high; tick += step)
        axis.ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0 : tick);
    return axis;
}

std::vector<TimeTick> timeTicks(ChartRange range, TimeSpan span, const QTimeZone &zone)
{
    std::vector<TimeTick> ticks;
    const QDateTime from = QDateTime::fromSecsSinceEpoch(span.fromUtc, zone);
    // Walking from local midnight of the span's first day lines the patterns up with the calendar;
    // candidates before the span are skipped below.
    QDateTime at(from.date(), QTime(0, 0), zone);
    while (at.toSecsSinceEpoch() < span.toUtc) {
        const bool isTick = range == ChartRange::Day ? at.time().hour() % 3 == 0
            : range == ChartRange::Week              ? true
            : range == ChartRange::Month             ? (at.date().day() - 1) % 7 == 0
                                                     : at.date().day() == 1;
        if (isTick && at.toSecsSinceEpoch() >= span.fromUtc) {
            const QString label = range == ChartRange::Day
                ? at.time().toString(QStringLiteral("HH:mm"))
                : range == ChartRange::Week  ? turkishDayName(at.date().dayOfWeek())
                : range == ChartRange::Month ? QStringLiteral("%1 %2")
                                                   .arg(at.date().day())
                                                   .arg(turkishMonthName(at.date().month()))
                                             : turkishMonthName(at.date().month());
            ticks.push_back({at.toSecsSinceEpoch(), label});
        }
        at = range == ChartRange::Day ? at.addSecs(3600) : at.addDays(1);
    }
    return ticks;
}

ChartMapping::ChartMapping(const QRectF &frame, TimeSpan span, const PriceAxis &axis)
    : m_frame(frame)
    , m_span(span)
    , m_axis(axis)
{ }

double ChartMapping::x(std::int64_t utcSeconds) const
{
    const double share
        = m_span.length() > 0 ? double(utcSeconds - m_span.fromUtc) / double(m_span.length()) : 0.5;
    return m_frame.left() + std::clamp(share, 0.0, 1.0) * m_frame.width();
}

double ChartMapping::y(double price) const
{
    const double range = m_axis.high - m_axis.low;
    const double share = range > 0 ? (price - m_axis.low) / range : 0.5;
    return m_frame.bottom() - std::clamp(share, 0.0, 1.0) * m_frame.height();
}

} // namespace zelora
