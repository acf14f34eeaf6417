// The chart in words, for screen readers and the line above the plot.
#pragma once

#include "chart/chart_series.h"

#include <QString>
#include <QTimeZone>

#include <string_view>

namespace zelora {

// "Bu aralıkta veri yok": said and shown instead of a flat line.
QString noDataText();

// "Altın satış, bugün: en düşük 5.790,12 (09:14), en yüksek 5.830,55 (13:02), şimdi 5.816,78,
// günün değişimi +0,41 %"; with noDataText() after the colon when the range is empty.
QString chartSummary(std::string_view symbol, PriceSide side, ChartRange range,
                     std::span<const HistoryPoint> points, const QTimeZone &zone);
// The same from the side's stats, as a chart loads them.
QString statsSummary(std::string_view symbol, PriceSide side, ChartRange range,
                     const std::optional<SeriesStats> &stats, const QTimeZone &zone);

// One point as the arrow keys announce it: "09:14, satış 5.790,12, alış 5.770,00".
QString pointText(std::string_view symbol, ChartRange range, const HistoryPoint &point,
                  const QTimeZone &zone);

} // namespace zelora
