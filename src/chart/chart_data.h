// What a chart window shows of one range, made on a worker in one pass over the history: the lines
// decimated to the plot's width, the points the arrow keys walk and the sell price's stats.
#pragma once

#include "chart/chart_series.h"

#include <string>
#include <string_view>

namespace zelora {

struct ChartData
{
    HistoryFileState state = HistoryFileState::Missing;
    std::size_t damagedLines = 0;
    TimeSpan span;
    int columns = 0; // the plot's width the lines were decimated to
    std::size_t pointCount = 0; // quotes of the symbol in the span
    std::vector<ChartSample> sell;
    std::vector<ChartSample> buy;
    // One per drawn sample of the sell line (of the buy line when there is no sell price), with
    // both prices: a year of minutes takes as many steps as the plot is wide.
    std::vector<HistoryPoint> steps;
    std::optional<SeriesStats> sellStats;
};

// The range read from the file without holding its quotes.
ChartData loadChartData(const std::string &filePath, std::string_view symbol, TimeSpan span,
                        int columns);
// The same from quotes in time order.
ChartData chartData(std::span<const HistoryPoint> points, TimeSpan span, int columns);

} // namespace zelora
