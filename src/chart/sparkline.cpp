/*
 * Draws one price line into a rectangle with no axes or labels. Each point's sell price, or its
 * buy price when the sell is NaN, becomes a single series; points with neither are dropped. The
 * series is thinned to about one sample per pixel column and mapped between its own lowest and
 * highest sample.
 */
#include "chart/sparkline.h"

#include "chart/chart_painter.h"

#include <algorithm>
#include <cmath>

namespace zelora {

void paintSparkline(QPainter &painter, const QRectF &rect, std::span<const HistoryPoint> points,
                    const QColor &color, double lineWidth)
{
    // A point without a sell price stands in with its buy price: one line, never two.
    std::vector<HistoryPoint> usable;
    for (const HistoryPoint &point : points) {
        const double price = std::isnan(point.sell) ? point.buy : point.sell;
        if (!std::isnan(price))
            usable.push_back({point.utcSeconds, price, price});
    }
    if (usable.size() < 2 || rect.width() < 2 || rect.height() < 2)
        return;
    // The end is one second past the last point, so the last quote lies inside the half-open span;
    // the mapping below gets the inclusive range back.
    const TimeSpan span {usable.front().utcSeconds, usable.back().utcSeconds + 1};
    const auto samples = decimate(usable, PriceSide::Sell, span, int(std::ceil(rect.width())));
    const auto [lowest, highest]
        = std::minmax_element(samples.begin(), samples.end(),
                              [](const auto &a, const auto &b) { return a.price < b.price; });
    PriceAxis axis;
    axis.low = lowest->price;
    axis.high = highest->price;
    // Keeps the stroke inside `rect`: with the default width 1.0 the plot area shrinks by 1.0 on
    // each side, so a line on the lowest or highest price is not clipped.
    const double inset = lineWidth / 2 + 0.5;
    const ChartMapping mapping(rect.adjusted(inset, inset, -inset, -inset),
                               {span.fromUtc, span.toUtc - 1}, axis);
    painter.save();
    paintLine(painter, mapping, samples, color, lineWidth);
    painter.restore();
}

} // namespace zelora
