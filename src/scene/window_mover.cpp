/*
 * Remembers where the window stood when a drag starts, then places it at that point plus each
 * offset; once the window is destroyed, every step does nothing.
 */
#include "scene/window_mover.h"

namespace zelora {

FollowPointer::FollowPointer(QWidget &window)
    : m_window(&window)
{ }

bool FollowPointer::startWindowMove()
{
    if (!m_window)
        return false;
    m_start = m_window->pos();
    return true;
}

void FollowPointer::moveWindowBy(QPoint offset)
{
    if (m_window)
        m_window->move(m_start + offset);
}

bool FollowPointer::finishWindowMove()
{
    return m_window && m_window->pos() != m_start;
}

} // namespace zelora
