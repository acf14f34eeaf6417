#include "chart/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelora {

namespace {

// Keeps, of each pixel column, its first, lowest, highest and last sample, in time order.
class ColumnDecimator
{
public:
    ColumnDecimator(TimeSpan span, int columns, std::size_t pointCount)
        : m_span(span)
        , m_columns(columns)
    {
        m_samples.reserve(std::min<std::size_t>(pointCount, std::size_t(columns) * 4));
    }

    void add(const ChartSample &sample)
    {
        if (sample.utcSeconds < m_start || sample.utcSeconds >= m_end)
            enterColumnOf(sample);
        if (sample.price < m_lowest.price)
            m_lowest = sample;
        if (sample.price > m_highest.price)
            m_highest = sample;
        m_last = sample;
    }

    std::vector<ChartSample> take()
    {
        flush();
        return std::move(m_samples);
    }

private:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kAlways = std::numeric_limits<std::int64_t>::min();

    // Column c holds the times t with (t - from) * columns / length == c.
    std::int64_t columnStart(std::int64_t c) const
    {
        return m_span.fromUtc + (c * m_span.length() + m_columns - 1) / m_columns;
    }

    // The times of the current column are kept, so that a point costs two comparisons, not a
    // division.
    void enterColumnOf(const ChartSample &sample)
    {
        const std::int64_t at
            = std::clamp((sample.utcSeconds - m_span.fromUtc) * m_columns / m_span.length(),
                         std::int64_t(0), std::int64_t(m_columns - 1));
        m_start = at == 0 ? kAlways : columnStart(at);
        m_end = at == m_columns - 1 ? kNever : columnStart(at + 1);
        if (at == m_column)
            return;
        flush();
        m_column = at;
        m_first = m_lowest = m_highest = sample;
    }

    void flush()
    {
        if (m_column < 0)
            return;
        // The four in time order, each once.
        ChartSample four[] = {m_first, m_lowest, m_highest, m_last};
        std::sort(std::begin(four), std::end(four),
                  [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; });
        for (const ChartSample &sample : four) {
            if (m_samples.empty() || m_samples.back().utcSeconds != sample.utcSeconds
                || m_samples.back().price != sample.price)
                m_samples.push_back(sample);
        }
    }

    TimeSpan m_span;
    std::int64_t m_columns;
    std::vector<ChartSample> m_samples;
    std::int64_t m_column = -1;
    std::int64_t m_start = kNever;
    std::int64_t m_end = kAlways;
    ChartSample m_first, m_lowest, m_highest, m_last;
};

} // namespace

std::vector<ChartSample> decimate(std::span<const HistoryPoint> points, PriceSide side,
                                  TimeSpan span, int columns)
{
    if (columns <= 0 || span.length() <= 0)
        return {};
    ColumnDecimator decimator(span, columns, points.size());
    for (const HistoryPoint &point : points) {
        const double price = sidePrice(point, side);
        if (!std::isnan(price))
            decimator.add({point.utcSeconds, price});
    }
    return decimator.take();
}

std::optional<SeriesStats> seriesStats(std::span<const HistoryPoint> points, PriceSide side)
{
    std::optional<SeriesStats> stats;
    for (const HistoryPoint &point : points) {
        const double price = sidePrice(point, side);
        if (std::isnan(price))
            continue;
        const ChartSample sample {point.utcSeconds, price};
        if (!stats) {
            stats = SeriesStats {sample, sample, sample, sample};
            continue;
        }
        if (price < stats->lowest.price)
            stats->lowest = sample;
        if (price > stats->highest.price)
            stats->highest = sample;
        stats->latest = sample;
    }
    return stats;
}

} // namespace zelora
