/*
 * Reduces one side of the history to chart samples and stats. decimate feeds each point that has
 * the side's price to a ColumnDecimator. The decimator tracks the current pixel column's first,
 * lowest, highest and last point, and appends them on entering a new column or on take;
 * sideSamples then turns the kept points into samples.
 */
#include "chart/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelora {
namespace {

// Sentinels: the first add always enters a column, and the first and last columns keep any time
// before or after the span.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kAlways = std::numeric_limits<std::int64_t>::min();

} // namespace

ColumnDecimator::ColumnDecimator(PriceSide side, TimeSpan span, int columns)
    : m_side(side)
    , m_span(span)
    , m_columns(std::max(columns, 1))
    , m_start(kNever)
    , m_end(kAlways)
{
    m_kept.reserve(std::size_t(m_columns) * 4);
}

std::vector<HistoryPoint> ColumnDecimator::take()
{
    flush();
    m_column = -1;
    return std::move(m_kept);
}

// Column c holds the times t with (t - from) * columns / length == c.
std::int64_t ColumnDecimator::columnStart(std::int64_t column) const
{
    // Rounds up: from 0, with length 10 and 3 columns, column 1 starts at 4, the first t with t *
    // 3 / 10 == 1.
    return m_span.fromUtc + (column * m_span.length() + m_columns - 1) / m_columns;
}

// The times of the current column are kept, so that a point costs two comparisons, not a
// division.
void ColumnDecimator::enterColumnOf(const HistoryPoint &point)
{
    const std::int64_t at
        = std::clamp((point.utcSeconds - m_span.fromUtc) * m_columns / m_span.length(),
                     std::int64_t(0), m_columns - 1);
    m_start = at == 0 ? kAlways : columnStart(at);
    m_end = at == m_columns - 1 ? kNever : columnStart(at + 1);
    if (at == m_column)
        return;
    flush();
    m_column = at;
    m_first = m_lowest = m_highest = point;
}

void ColumnDecimator::flush()
{
    if (m_column < 0)
        return;
    // The four in time order, each once.
    HistoryPoint four[] = {m_first, m_lowest, m_highest, m_last};
    // After sorting, repeated entries are adjacent, such as all four in a column of one point, so
    // the check against the last kept point drops them.
    std::sort(std::begin(four), std::end(four),
              [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; });
    for (const HistoryPoint &point : four) {
        if (m_kept.empty() || m_kept.back().utcSeconds != point.utcSeconds
            || price(m_kept.back()) != price(point))
            m_kept.push_back(point);
    }
}

std::vector<ChartSample> sideSamples(std::span<const HistoryPoint> points, PriceSide side)
{
    std::vector<ChartSample> samples;
    samples.reserve(points.size());
    for (const HistoryPoint &point : points)
        samples.push_back({point.utcSeconds, sidePrice(point, side)});
    return samples;
}

std::vector<ChartSample> decimate(std::span<const HistoryPoint> points, PriceSide side,
                                  TimeSpan span, int columns)
{
    // Without columns or a non-empty span no point can be placed, and enterColumnOf would divide
    // by a zero length.
    if (columns <= 0 || span.length() <= 0)
        return {};
    ColumnDecimator decimator(side, span, columns);
    for (const HistoryPoint &point : points) {
        if (!std::isnan(sidePrice(point, side)))
            decimator.add(point);
    }
    return sideSamples(decimator.take(), side);
}

std::optional<SeriesStats> seriesStats(std::span<const HistoryPoint> points, PriceSide side)
{
    std::optional<SeriesStats> stats;
    for (const HistoryPoint &point : points) {
        const double price = sidePrice(point, side);
        if (!std::isnan(price))
            addToStats(stats, {point.utcSeconds, price});
    }
    return stats;
}

} // namespace zelora
