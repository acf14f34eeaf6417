#include "app/desktop_window_mover.h"

#include "platform/desktop_platform.h"

namespace zelora {

DesktopWindowMover::DesktopWindowMover(QWidget &window)
    : m_window(window)
    , m_follow(window)
{ }

bool DesktopWindowMover::startWindowMove()
{
    // Where the window system moves windows itself, the scene takes no part in this drag.
    if (startSystemMove(m_window))
        return false;
    return m_follow.startWindowMove();
}

void DesktopWindowMover::moveWindowBy(QPoint offset)
{
    m_follow.moveWindowBy(offset);
}

bool DesktopWindowMover::finishWindowMove()
{
    return m_follow.finishWindowMove();
}

} // namespace zelora
