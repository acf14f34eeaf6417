/*
 * Writes history points as CSV. chartCsv builds the whole text in memory, one line per point with
 * its zoned ISO time and its buy and sell prices. writeChartCsv hands that text to a QSaveFile, so
 * the path changes only after a full write and a successful commit.
 */
#include "chart/chart_csv.h"

#include <QDateTime>
#include <QSaveFile>

#include <charconv>
#include <cmath>

namespace zelora {
namespace {

void appendPrice(QByteArray &csv, double price)
{
    // A missing side writes nothing, leaving the field between the commas empty.
    if (std::isnan(price))
        return;
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, with
    // a decimal point whatever the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, price);
    csv.append(buffer, result.ptr - buffer);
}

} // namespace

QByteArray chartCsv(std::span<const HistoryPoint> points, const QTimeZone &zone)
{
    QByteArray csv = QByteArrayLiteral("zaman,alış,satış\r\n");
    csv.reserve(csv.size() + qsizetype(points.size()) * 48);
    for (const HistoryPoint &point : points) {
        csv += QDateTime::fromSecsSinceEpoch(point.utcSeconds, zone)
                   .toString(Qt::ISODate)
                   .toLatin1();
        csv += ',';
        appendPrice(csv, point.buy);
        csv += ',';
        appendPrice(csv, point.sell);
        csv += "\r\n";
    }
    return csv;
}

bool writeChartCsv(const QString &path, std::span<const HistoryPoint> points, const QTimeZone &zone)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray csv = chartCsv(points, zone);
    if (file.write(csv) != csv.size()) {
        // Discards the temporary file so the target is untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace zelora
