/*
 * Moves the window to its saved position where the desktop lets clients place themselves;
 * otherwise centres it on the primary screen's available area. Without a primary screen, the
 * window stays where it is.
 */
#include "app/window_placement.h"

#include "platform/desktop_platform.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace zelora {

void placeWindow(QWidget &window, std::optional<QPoint> saved)
{
    if (saved && clientPlacesWindows()) {
        window.move(*saved);
        return;
    }
    if (const QScreen *desktop = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(), window.size());
        centred.moveCenter(desktop->availableGeometry().center());
        window.move(centred.topLeft());
    }
}

} // namespace zelora
