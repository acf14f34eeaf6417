// Moving the window that shows a scene: what a drag on the scene's empty ground asks of that
// window, and the ordinary way to carry it out.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace zelora {

// The window that shows a scene carries out the moves a drag on the scene's ground asks for: only
// that window knows whether its desktop lets it place itself.
class WindowMover
{
public:
    virtual ~WindowMover() = default;

    // A drag begins. False when the desktop moves the window itself from here on: the scene then
    // follows this drag no further.
    virtual bool startWindowMove() = 0;
    // The pointer is offset (screen pixels) away from where the drag began.
    virtual void moveWindowBy(QPoint offset) = 0;
    // The drag has ended; true when it left the window somewhere else than where it began.
    virtual bool finishWindowMove() = 0;
};

// The ordinary way: the window follows the pointer.
class FollowPointer : public WindowMover
{
public:
    explicit FollowPointer(QWidget &window);

    bool startWindowMove() override;
    void moveWindowBy(QPoint offset) override;
    bool finishWindowMove() override;

private:
    QPointer<QWidget> m_window;
    QPoint m_start; // where the window was when the drag began
};

} // namespace zelora
