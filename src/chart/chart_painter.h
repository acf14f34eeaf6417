// Paints a chart of one instrument in the widget's dark style: frame, grid, labels, the sell line
// and the buy line lighter, or the no-data sentence.
#pragma once

#include "chart/chart_scale.h"
#include "chart/chart_series.h"

#include <QColor>
#include <QPainter>

#include <optional>

namespace zelora {

struct ChartColors
{
    QColor panel {0x25, 0x25, 0x25, 0xEB};
    QColor grid {0xFF, 0xFF, 0xFF, 0x1E};
    QColor label {0xBA, 0xBA, 0xBA};
    QColor sell {0xFF, 0xFF, 0xFF};
    QColor buy {0xFF, 0xFF, 0xFF, 0x73};
    QColor focus {0xFF, 0xD5, 0x4F};
};

struct ChartPicture
{
    TimeSpan span;
    PriceAxis axis;
    std::vector<TimeTick> ticks;
    std::vector<QString> priceLabels; // one per axis tick
    std::vector<ChartSample> sell;
    std::vector<ChartSample> buy;
    std::optional<ChartSample> focused;
    QString emptyText; // drawn instead of the lines when there is nothing to draw
};

inline constexpr double kChartLineWidth = 1.5;

// The plot's frame inside the area: room below for the times and right for the prices.
QRectF chartFrame(const QRectF &area);
// The frame the lines are mapped into: inset so that a line's width stays inside the frame.
QRectF chartLineFrame(const QRectF &frame);

void paintChart(QPainter &painter, const QRectF &area, const ChartPicture &picture,
                const ChartColors &colors = {});

// A line through the samples, antialiased.
void paintLine(QPainter &painter, const ChartMapping &mapping,
               const std::vector<ChartSample> &samples, const QColor &color, double width);

} // namespace zelora
