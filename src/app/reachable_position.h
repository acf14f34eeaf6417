// Where a window must go so that the user can still take hold of it, given the screens' areas.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zelora {

// The part of the window that must lie on one screen for the user to grab it: the panel takes a
// press anywhere, so a strip of this size, with room to aim, is enough.
inline constexpr QSize kGrabbablePart {64, 32};

// topLeft unchanged while at least kGrabbablePart of the window lies on one of the areas;
// otherwise the top-left corner that puts the window wholly on the nearest area (the shortest
// move; the earlier area wins a tie, and a window larger than an area is aligned to its top-left).
// No area at all changes nothing. Any int position is accepted, also one far outside every screen.
QPoint reachablePosition(QPoint topLeft, QSize size, const QList<QRect> &availableAreas);

} // namespace zelora
