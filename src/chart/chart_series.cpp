#include "chart/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelora {

std::vector<ChartSample> decimate(std::span<const HistoryPoint> points, PriceSide side,
                                  TimeSpan span, int columns)
{
    std::vector<ChartSample> samples;
    if (columns <= 0 || span.length() <= 0)
        return samples;
    samples.reserve(std::min<std::size_t>(points.size(), std::size_t(columns) * 4));
    std::int64_t column = -1;
    ChartSample first, lowest, highest, last;
    const auto flush = [&] {
        if (column < 0)
            return;
        // The four in time order, each once.
        ChartSample four[] = {first, lowest, highest, last};
        std::sort(std::begin(four), std::end(four),
                  [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; });
        for (const ChartSample &sample : four) {
            if (samples.empty() || samples.back().utcSeconds != sample.utcSeconds
                || samples.back().price != sample.price)
                samples.push_back(sample);
        }
    };
    // The times of the current column are kept, so that a point costs two comparisons, not a
    // division. Column c holds the times t with (t - from) * columns / length == c.
    constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kAlways = std::numeric_limits<std::int64_t>::min();
    const auto columnStart = [&](std::int64_t c) {
        return span.fromUtc + (c * span.length() + columns - 1) / columns;
    };
    std::int64_t start = kNever;
    std::int64_t end = kAlways;
    for (const HistoryPoint &point : points) {
        const double price = sidePrice(point, side);
        if (std::isnan(price))
            continue;
        const ChartSample sample {point.utcSeconds, price};
        if (point.utcSeconds < start || point.utcSeconds >= end) {
            const std::int64_t at
                = std::clamp((point.utcSeconds - span.fromUtc) * columns / span.length(),
                             std::int64_t(0), std::int64_t(columns - 1));
            start = at == 0 ? kAlways : columnStart(at);
            end = at == columns - 1 ? kNever : columnStart(at + 1);
            if (at != column) {
                flush();
                column = at;
                first = lowest = highest = sample;
            }
        }
        if (price < lowest.price)
            lowest = sample;
        if (price > highest.price)
            highest = sample;
        last = sample;
    }
    flush();
    return samples;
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
