// The shown range as CSV: "zaman,alış,satış", then one line per quote.
#pragma once

#include "history/history_read.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <span>

namespace zelora {

// UTF-8 with CRLF line ends (what spreadsheets expect): the time in ISO 8601 with the zone's
// offset, the prices as read with a decimal point, an empty field for a side the page did not give.
QByteArray chartCsv(std::span<const HistoryPoint> points, const QTimeZone &zone);
// Through a temporary file: a failed write leaves an existing file as it was.
bool writeChartCsv(const QString &path, std::span<const HistoryPoint> points,
                   const QTimeZone &zone);

} // namespace zelora
