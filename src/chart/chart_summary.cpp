/*
 * Builds the Turkish sentences a screen reader hears for a chart: one side's range summary from
 * its stats, and the text of a single walked point. Prices, moments and the change come from the
 * label helpers. An empty side yields the heading followed by the no-data sentence.
 */
#include "chart/chart_summary.h"

#include "chart/chart_labels.h"
#include "quote/instrument_names.h"

#include <cmath>

namespace zelora {

QString noDataText()
{
    return QStringLiteral("Bu aralıkta veri yok");
}

QString chartSummary(std::string_view symbol, PriceSide side, ChartRange range,
                     std::span<const HistoryPoint> points, const QTimeZone &zone)
{
    return statsSummary(symbol, side, range, seriesStats(points, side), zone);
}

QString statsSummary(std::string_view symbol, PriceSide side, ChartRange range,
                     const std::optional<SeriesStats> &stats, const QTimeZone &zone)
{
    const QString head
        = QStringLiteral("%1 %2, %3: ")
              .arg(QString::fromStdString(instrumentName(symbol)),
                   side == PriceSide::Sell ? QStringLiteral("satış") : QStringLiteral("alış"),
                   rangeSpokenName(range));
    if (!stats)
        return head + noDataText();
    // Each extreme is told with the moment it was first reached, formatted for the range.
    const auto at = [&](const ChartSample &sample) {
        return QStringLiteral("%1 (%2)").arg(priceText(symbol, sample.price),
                                             momentText(range, sample.utcSeconds, zone));
    };
    QString text = head
        + QStringLiteral("en düşük %1, en yüksek %2, şimdi %3")
              .arg(at(stats->lowest), at(stats->highest), priceText(symbol, stats->latest.price));
    // The change runs from the span's first price to its latest; an empty result leaves the clause
    // out.
    const QString change = changeText(stats->first.price, stats->latest.price);
    if (!change.isEmpty())
        text += QStringLiteral(", %1 %2").arg(rangeChangeName(range), change);
    return text;
}

QString pointText(std::string_view symbol, ChartRange range, const HistoryPoint &point,
                  const QTimeZone &zone)
{
    QString text = momentText(range, point.utcSeconds, zone);
    // A price is told only for the sides the point has, so a point with neither yields the moment
    // alone.
    if (!std::isnan(point.sell))
        text += QStringLiteral(", satış ") + priceText(symbol, point.sell);
    if (!std::isnan(point.buy))
        text += QStringLiteral(", alış ") + priceText(symbol, point.buy);
    return text;
}

} // namespace zelora
