// A side of a series as the chart draws and speaks it: the samples a pixel column needs, and the
// lowest, highest, first and latest price.
#pragma once

#include "chart/chart_range.h"
#include "history/history_read.h"

#include <optional>
#include <span>
#include <vector>

namespace zelora {

enum class PriceSide { Buy, Sell };

struct ChartSample
{
    std::int64_t utcSeconds = 0;
    double price = 0;
    bool operator==(const ChartSample &) const = default;
};

// The side's price of a point; NaN where the point has none.
inline double sidePrice(const HistoryPoint &point, PriceSide side)
{
    return side == PriceSide::Buy ? point.buy : point.sell;
}

// Keeps, of each pixel column of the span, its first, lowest, highest and last point of one side,
// in time order, as the points arrive: a year of minutes is decimated without being held.
class ColumnDecimator
{
public:
    ColumnDecimator(PriceSide side, TimeSpan span, int columns);

    // A point that has the side's price, no earlier than the one before. Inline: called for each
    // quote of a year.
    void add(const HistoryPoint &point)
    {
        if (point.utcSeconds < m_start || point.utcSeconds >= m_end)
            enterColumnOf(point);
        if (price(point) < price(m_lowest))
            m_lowest = point;
        if (price(point) > price(m_highest))
            m_highest = point;
        m_last = point;
    }
    // The kept points; the decimator is spent.
    std::vector<HistoryPoint> take();

private:
    double price(const HistoryPoint &point) const { return sidePrice(point, m_side); }
    std::int64_t columnStart(std::int64_t column) const;
    void enterColumnOf(const HistoryPoint &point);
    void flush();

    PriceSide m_side;
    TimeSpan m_span;
    std::int64_t m_columns;
    std::vector<HistoryPoint> m_kept;
    std::int64_t m_column = -1;
    std::int64_t m_start;
    std::int64_t m_end;
    HistoryPoint m_first, m_lowest, m_highest, m_last;
};

// The side's price of each point, as the painter takes them.
std::vector<ChartSample> sideSamples(std::span<const HistoryPoint> points, PriceSide side);

// At most four samples per column of the span (the first, lowest, highest and last of the
// column, in time order): a line through them looks exactly like the line through every point,
// whether there are ten points or a year of minutes. Points without the side are left out.
std::vector<ChartSample> decimate(std::span<const HistoryPoint> points, PriceSide side,
                                  TimeSpan span, int columns);

struct SeriesStats
{
    ChartSample lowest; // the first time it was reached
    ChartSample highest;
    ChartSample first;
    ChartSample latest;
};

// Adds one sample (later than those before) to the stats.
inline void addToStats(std::optional<SeriesStats> &stats, const ChartSample &sample)
{
    if (!stats) {
        stats = SeriesStats {sample, sample, sample, sample};
        return;
    }
    if (sample.price < stats->lowest.price)
        stats->lowest = sample;
    if (sample.price > stats->highest.price)
        stats->highest = sample;
    stats->latest = sample;
}

// Nothing when no point has the side.
std::optional<SeriesStats> seriesStats(std::span<const HistoryPoint> points, PriceSide side);

} // namespace zelora
