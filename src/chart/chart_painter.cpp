/*
 * Paints a chart into a rectangle. chartFrame keeps margins for price labels at the right and time
 * labels below; paintChart draws either the empty text or the grid, both price lines and the
 * focused point. Grid and border sit on pixel centres so one-pixel strokes stay sharp, while the
 * lines and focus mark are antialiased. paintChart brackets everything in save and restore, so the
 * font, pen, brush and render hints it changes do not reach the caller.
 */
#include "chart/chart_painter.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zelora {
namespace {

// A one-pixel line on whole pixels at 1x and 2x: the middle of a logical pixel.
double crisp(double coordinate)
{
    // Example: 10.7 becomes 10.5, so a one-pixel pen there covers exactly pixel 10.
    return std::floor(coordinate) + 0.5;
}

void paintGrid(QPainter &painter, const QRectF &area, const QRectF &frame,
               const ChartMapping &mapping, const ChartPicture &picture, const ChartColors &colors)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colors.grid, 1));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    // Each price tick gets a horizontal grid line; its label is drawn only when priceLabels has an
    // entry at the same index.
    for (std::size_t i = 0; i < picture.axis.ticks.size(); ++i) {
        const double y = crisp(mapping.y(picture.axis.ticks[i]));
        painter.setPen(QPen(colors.grid, 1));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        if (i < picture.priceLabels.size()) {
            painter.setPen(colors.label);
            const QString &label = picture.priceLabels[i];
            const double width = painter.fontMetrics().horizontalAdvance(label) + 2;
            // The label starts 6 px right of the frame, but is moved left when it would run past
            // the area's right edge.
            const double left = std::min(frame.right() + 6, area.right() - width);
            painter.drawText(QRectF(left, y - 8, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             label);
        }
    }
    for (const TimeTick &tick : picture.ticks) {
        const double x = crisp(mapping.x(tick.utcSeconds));
        painter.setPen(QPen(colors.grid, 1));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(colors.label);
        // Centred under its line, but moved in where that would cut it at the area's edge
        // ("00:00" at the left end of a day).
        const double width = painter.fontMetrics().horizontalAdvance(tick.label) + 2;
        // Example: a tick at x = 8.5 with a 40 px label in an area starting at 0 would start at
        // -11.5; the clamp starts it at 0.
        const double left = std::clamp(x - width / 2, area.left(), area.right() - width);
        painter.drawText(QRectF(left, frame.bottom() + 4, width, 16),
                         Qt::AlignHCenter | Qt::AlignTop, tick.label);
    }
    painter.setPen(QPen(colors.grid, 1));
    // Width and height are floored and shortened by one so the right and bottom edges also land on
    // pixel centres within the frame.
    painter.drawRect(QRectF(crisp(frame.left()), crisp(frame.top()), std::floor(frame.width()) - 1,
                            std::floor(frame.height()) - 1));
}

} // namespace

QRectF chartFrame(const QRectF &area)
{
    // Example: a 400×300 area gives a frame from (8, 8) to (328, 276), leaving 72 px on the right
    // for price labels and 24 px below for time labels.
    return area.adjusted(8, 8, -72, -24);
}

QRectF chartLineFrame(const QRectF &frame)
{
    // Half the line width plus one pixel keeps a thick line at the axis' extremes inside the
    // frame's border.
    const double inset = kChartLineWidth / 2 + 1;
    return frame.adjusted(inset, inset, -inset, -inset);
}

void paintLine(QPainter &painter, const ChartMapping &mapping,
               const std::vector<ChartSample> &samples, const QColor &color, double width)
{
    if (samples.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (samples.size() == 1) {
        // One quote is a dot, not nothing.
        painter.setBrush(color);
        painter.drawEllipse(mapping.point(samples[0].utcSeconds, samples[0].price), width / 2,
                            width / 2);
        return;
    }
    QPainterPath path(mapping.point(samples[0].utcSeconds, samples[0].price));
    for (std::size_t i = 1; i < samples.size(); ++i)
        path.lineTo(mapping.point(samples[i].utcSeconds, samples[i].price));
    // A single-sample call leaves the brush set to its colour; without clearing it the path would
    // be filled.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void paintChart(QPainter &painter, const QRectF &area, const ChartPicture &picture,
                const ChartColors &colors)
{
    painter.save();
    const QRectF frame = chartFrame(area);
    const ChartMapping grid(frame, picture.span, picture.axis);
    // With no samples on either side only the empty text is drawn, without grid, labels or border.
    const bool isEmpty = picture.sell.empty() && picture.buy.empty();
    if (isEmpty) {
        painter.setPen(colors.label);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, picture.emptyText);
        painter.restore();
        return;
    }
    paintGrid(painter, area, frame, grid, picture, colors);
    // The lines use the inset frame while the grid uses the frame itself, so a price on a tick
    // lies slightly off its grid line near the edges.
    const ChartMapping lines(chartLineFrame(frame), picture.span, picture.axis);
    // Buy is painted first, so the sell line lies on top where the two cross.
    paintLine(painter, lines, picture.buy, colors.buy, kChartLineWidth);
    paintLine(painter, lines, picture.sell, colors.sell, kChartLineWidth);
    if (picture.focused) {
        const QPointF at = lines.point(picture.focused->utcSeconds, picture.focused->price);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(colors.focus, 1));
        // The focus line stops one pixel inside the frame's top and bottom, leaving the border
        // uncovered.
        painter.drawLine(QPointF(crisp(at.x()), frame.top() + 1),
                         QPointF(crisp(at.x()), frame.bottom() - 1));
        painter.setBrush(colors.focus);
        painter.drawEllipse(at, 3, 3);
    }
    painter.restore();
}

} // namespace zelora
