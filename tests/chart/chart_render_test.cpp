/*
 * Paints charts and sparklines into transparent images at device pixel ratios 1 and 2 and checks
 * by colour where the ink lands. Lines and labels must stay inside their frame or area, an empty
 * picture shows only its text, and a sparkline must fill its rect. lineColors gives the sell line,
 * the buy line and, where a test sets it, the labels a colour channel each. inkBox then scans a
 * single channel to find the pixels that element painted.
 */
#include "chart/chart_labels.h"
#include "chart/chart_painter.h"
#include "chart/sparkline.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace zelora {
namespace {

// Lines in colours nothing else uses, the rest invisible, so that a pixel's colour says what
// painted it.
ChartColors lineColors()
{
    ChartColors colors;
    // Grid and labels are transparent so they add no ink to any channel.
    colors.grid = Qt::transparent;
    colors.label = Qt::transparent;
    colors.sell = QColor(255, 0, 0);
    colors.buy = QColor(0, 255, 0);
    return colors;
}

QImage canvas(QSize size, qreal scale)
{
    // The image has size times scale device pixels; the device pixel ratio lets painting in
    // logical coordinates still cover all of it.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // QImage does not initialise its pixels, so the fill is needed before any channel can be read.
    image.fill(Qt::transparent);
    return image;
}

// The device pixels a channel shows in, as a bounding box.
QRect inkBox(const QImage &image, int (*channel)(QRgb))
{
    // Starts empty; uniting with an empty QRect gives the other rectangle, so the first inked
    // pixel becomes the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Any nonzero value counts, so antialiased edge pixels widen the box too.
            if (channel(line[x]) > 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QRect deviceRect(const QRectF &rect, qreal scale)
{
    // toAlignedRect rounds outward to whole pixels, so a frame with fractional edges is taken at
    // its widest.
    return QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect();
}

struct SeriesCase
{
    const char *name;
    std::vector<ChartSample> sell;
    std::vector<ChartSample> buy;
};

TEST(ChartRender, LinesStayInsideTheirFrameAt1xAnd2x)
{
    const TimeSpan span {0, 86400};
    // The last case has a time 5000 seconds before the span and one at its exclusive end, and
    // lines must still stay in the frame.
    const SeriesCase cases[] = {
        {"corner to corner", {{0, 100}, {43200, 200}, {86399, 100}}, {{0, 90}, {86399, 210}}},
        {"a flat day", {{0, 5800}, {86399, 5800}}, {}},
        {"one point", {{43200, 5800}}, {}},
        {"over 100.000", {{0, 123456.78}, {600, 125000}, {86000, 124000}}, {{0, 123000}}},
        {"times at the span's ends", {{-5000, 1}, {0, 2}, {86400, 3}}, {}},
    };
    const QSize size(400, 200);
    for (const qreal scale : {1.0, 2.0}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            ChartPicture picture;
            picture.span = span;
            picture.sell = c.sell;
            picture.buy = c.buy;
            // Starting at the infinities lets the first sample set both bounds; the axis covers
            // both lines.
            double low = INFINITY, high = -INFINITY;
            for (const auto *line : {&c.sell, &c.buy})
                for (const auto &sample : *line)
                    low = std::min(low, sample.price), high = std::max(high, sample.price);
            picture.axis = priceAxis(low, high);
            QImage image = canvas(size, scale);
            QPainter painter(&image);
            paintChart(painter, QRectF(QPointF(0, 0), size), picture, lineColors());
            // The painter must end before the image's pixels are read.
            painter.end();
            const QRect frame = deviceRect(chartFrame(QRectF(QPointF(0, 0), size)), scale);
            const QRect sell = inkBox(image, qRed);
            // Even a single point must leave some sell ink.
            ASSERT_FALSE(sell.isEmpty());
            EXPECT_TRUE(frame.contains(sell))
                << sell.x() << "," << sell.y() << " " << sell.width() << "x" << sell.height();
            if (!c.buy.empty()) {
                EXPECT_TRUE(frame.contains(inkBox(image, qGreen)));
            }
            // A line from the lowest to the highest price spans nearly the whole height.
            if (std::string(c.name) == "corner to corner") {
                // The buy line runs from 90 to 210, below and above every sell price, so it spans
                // the axis nearly top to bottom.
                EXPECT_GT(inkBox(image, qGreen).height(), frame.height() * 3 / 4);
            }
        }
    }
}

// The day's first time label stands at the frame's left end and a price over 100.000 is the widest
// label: painted into a larger canvas, a label cut at the chart's edge would leave ink outside it.
TEST(ChartRender, LabelsStayWholeInsideTheChartAt1xAnd2x)
{
    const QTimeZone zone(3 * 3600);
    const QDateTime now(QDate(2026, 12, 15), QTime(17, 30), zone);
    const QRectF area(20, 20, 400, 200);
    for (const qreal scale : {1.0, 2.0}) {
        // Every range, since each gives different time labels and a different first tick.
        for (const ChartRange range : kChartRanges) {
            SCOPED_TRACE(rangeTabText(range).toStdString() + " at " + std::to_string(scale));
            ChartPicture picture;
            picture.span = chartSpan(range, now);
            picture.ticks = timeTicks(range, picture.span, zone);
            // Sell points at the first and last second of the span, with prices of six digits for
            // the widest labels.
            picture.sell = {{picture.span.fromUtc, 123456.78}, {picture.span.toUtc - 1, 125000}};
            picture.axis = priceAxis(123456.78, 125000);
            for (const double tick : picture.axis.ticks)
                picture.priceLabels.push_back(priceText("GLDGR", tick));
            ChartColors colors = lineColors();
            // Only the labels are blue, so blue ink is label ink.
            colors.label = QColor(0, 0, 255);
            // The canvas is the area plus 20 on each side, so a label drawn past the area's edge
            // still lands on the image and is caught.
            QImage image = canvas(QSize(440, 240), scale);
            QPainter painter(&image);
            paintChart(painter, area, picture, colors);
            painter.end();
            const QRect labels = inkBox(image, qBlue);
            ASSERT_FALSE(labels.isEmpty());
            EXPECT_TRUE(deviceRect(area, scale).contains(labels))
                << labels.x() << "," << labels.y() << " " << labels.width() << "x"
                << labels.height();
        }
    }
}

// With no points the chart paints its empty text and no line.
TEST(ChartRender, AnEmptyRangeSaysSoInsteadOfAFlatLine)
{
    ChartPicture picture;
    picture.span = {0, 86400};
    picture.emptyText = QStringLiteral("Bu aralıkta veri yok");
    ChartColors colors = lineColors();
    colors.label = QColor(0, 0, 255);
    QImage image = canvas(QSize(400, 200), 1);
    QPainter painter(&image);
    paintChart(painter, QRectF(0, 0, 400, 200), picture, colors);
    painter.end();
    EXPECT_TRUE(inkBox(image, qRed).isEmpty());
    const QRect text = inkBox(image, qBlue);
    ASSERT_FALSE(text.isEmpty());
    // The text covers the frame's centre.
    EXPECT_TRUE(text.contains(chartFrame(QRectF(0, 0, 400, 200)).center().toPoint()));
}

TEST(Sparkline, FillsItsRectAndNeverLeavesIt)
{
    // The third field is the sell price, and the third point's is NaN.
    const std::vector<HistoryPoint> day
        = {{0, 1, 5790}, {3600, 2, 5830}, {7200, 3, NAN}, {10800, 4, 5800}};
    const QRectF rect(10, 5, 60, 16);
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        QImage image = canvas(QSize(80, 26), scale);
        QPainter painter(&image);
        paintSparkline(painter, rect, day, QColor(255, 0, 0), 1.0);
        painter.end();
        const QRect ink = inkBox(image, qRed);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(deviceRect(rect, scale).contains(ink));
        // Within two device pixels of the rect's full height and width.
        EXPECT_GE(ink.height(), int(rect.height() * scale) - 2);
        EXPECT_GE(ink.width(), int(rect.width() * scale) - 2);

        QImage one = canvas(QSize(80, 26), scale);
        QPainter onePainter(&one);
        // A single point paints nothing at all.
        paintSparkline(onePainter, rect, std::span(day).first(1), QColor(255, 0, 0));
        onePainter.end();
        EXPECT_TRUE(inkBox(one, qRed).isEmpty());
    }
}

} // namespace
} // namespace zelora
