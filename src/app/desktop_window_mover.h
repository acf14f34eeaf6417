// Carries out the drags on a window's ground: a Wayland client cannot place its own window, so
// there the compositor moves it; elsewhere the window follows the pointer.
#pragma once

#include "scene/window_mover.h"

namespace zelora {

class DesktopWindowMover : public WindowMover
{
public:
    explicit DesktopWindowMover(QWidget &window);

    bool startWindowMove() override;
    void moveWindowBy(QPoint offset) override;
    bool finishWindowMove() override;

private:
    QWidget &m_window;
    FollowPointer m_follow;
};

} // namespace zelora
