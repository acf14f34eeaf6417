// A small line of a series with no axes or words, as the price hint shows the last 24 hours.
#pragma once

#include "history/history_read.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <span>

namespace zelora {

// The sell price (or the buy price where a point has no sell) scaled to fill `rect` from its
// lowest to its highest value over its own time span, kept inside `rect` with its line width.
// Draws nothing with fewer than two points; a flat series is a line through the middle.
void paintSparkline(QPainter &painter, const QRectF &rect, std::span<const HistoryPoint> points,
                    const QColor &color, double lineWidth = 1.0);

} // namespace zelora
