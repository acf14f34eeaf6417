/*
 * Keeps the watched window grabbable while screens come, go and change. Every screen signal
 * restarts one zero-interval single-shot timer, so a burst of signals ends in a single
 * keepReachable call from the event loop. That call lists the available areas with the primary
 * screen first, and moves the window only when reachablePosition returns a different corner.
 */
#include "app/reachable_window.h"

#include "app/reachable_position.h"

#include <QGuiApplication>
#include <QScreen>

namespace zelora {

ReachableWindow::ReachableWindow(QWidget &window)
    : m_window(&window)
{
    m_check.setSingleShot(true);
    m_check.setInterval(0);
    connect(&m_check, &QTimer::timeout, this, &ReachableWindow::keepReachable);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ReachableWindow::followScreen);
    connect(qGuiApp, &QGuiApplication::screenRemoved, &m_check, qOverload<>(&QTimer::start));
    for (QScreen *screen : QGuiApplication::screens())
        followScreen(screen);
}

void ReachableWindow::followScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, &m_check, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::availableGeometryChanged, &m_check, qOverload<>(&QTimer::start));
    m_check.start();
}

void ReachableWindow::keepReachable()
{
    // m_window is a QPointer, so it reads null once the widget is destroyed, and a check still
    // pending then does nothing.
    if (!m_window)
        return;
    QList<QRect> areas;
    // The primary screen first: it wins when two screens are equally near.
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    const QPoint now = m_window->pos();
    const QPoint reachable = reachablePosition(now, m_window->size(), areas);
    if (reachable != now)
        m_window->move(reachable);
}

} // namespace zelora
