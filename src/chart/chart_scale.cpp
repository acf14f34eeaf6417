#include "chart/chart_scale.h"

#include "chart/chart_labels.h"

#include <algorithm>
#include <cmath>

namespace zelora {
namespace {

double niceStep(double span, int maxTicks)
{
    const double rough = span / std::max(1, maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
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
    const double step = niceStep(axis.high - axis.low, maxTicks);
    for (double tick = std::ceil(axis.low / step) * step; tick <= axis.high; tick += step)
        axis.ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0 : tick);
    return axis;
}

std::vector<TimeTick> timeTicks(ChartRange range, TimeSpan span, const QTimeZone &zone)
{
    std::vector<TimeTick> ticks;
    const QDateTime from = QDateTime::fromSecsSinceEpoch(span.fromUtc, zone);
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
