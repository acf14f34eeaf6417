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
};

// The side's price of a point; NaN where the point has none.
inline double sidePrice(const HistoryPoint &point, PriceSide side)
{
    return side == PriceSide::Buy ? point.buy : point.sell;
}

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

// Nothing when no point has the side.
std::optional<SeriesStats> seriesStats(std::span<const HistoryPoint> points, PriceSide side);

} // namespace zelora
