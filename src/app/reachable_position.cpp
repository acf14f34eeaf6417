#include "app/reachable_position.h"

#include <algorithm>
#include <limits>

namespace zelora {

namespace {

// Edges in 64 bits: a saved position may lie at the end of the int range, where a QRect's right
// edge would overflow.
qint64 overlap(qint64 begin, qint64 length, qint64 areaBegin, qint64 areaLength)
{
    return std::max<qint64>(
        0, std::min(begin + length, areaBegin + areaLength) - std::max(begin, areaBegin));
}

bool isGrabbable(QPoint topLeft, QSize size, const QRect &area)
{
    return overlap(topLeft.x(), size.width(), area.x(), area.width()) >= kGrabbablePart.width()
        && overlap(topLeft.y(), size.height(), area.y(), area.height()) >= kGrabbablePart.height();
}

// The nearest start of length inside the area; the area's start when it is too short.
int clampInto(int begin, int length, int areaBegin, int areaLength)
{
    const qint64 last = qint64(areaBegin) + areaLength - length;
    return int(std::max<qint64>(areaBegin, std::min<qint64>(begin, last)));
}

} // namespace

QPoint reachablePosition(QPoint topLeft, QSize size, const QList<QRect> &availableAreas)
{
    for (const QRect &area : availableAreas) {
        if (isGrabbable(topLeft, size, area))
            return topLeft;
    }
    QPoint best = topLeft;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QRect &area : availableAreas) {
        if (area.isEmpty())
            continue;
        const QPoint candidate(clampInto(topLeft.x(), size.width(), area.x(), area.width()),
                               clampInto(topLeft.y(), size.height(), area.y(), area.height()));
        const double dx = double(candidate.x()) - topLeft.x();
        const double dy = double(candidate.y()) - topLeft.y();
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace zelora
