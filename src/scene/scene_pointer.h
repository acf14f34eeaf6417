// The pointer over a scene: presses go to the topmost hit-testable object, which holds them until
// release; the pointer's rest shows hints; right presses open menus; a press on the empty ground
// asks the window to follow a drag.
#pragma once

#include "scene/td2_object.h"
#include "scene/window_mover.h"

#include <QPointer>
#include <memory>

class QMouseEvent;

namespace zelora {

class TD2Scene;

class ScenePointer
{
public:
    explicit ScenePointer(TD2Scene &scene);

    // The hit-testable object at pos, or nullptr where a press would drag the window.
    TD2Object *hitObjectAt(const QPointF &pos) const;
    // Who carries out drags on the ground; none: such presses do nothing. Ends a drag under way.
    void setWindowMover(std::unique_ptr<WindowMover> mover);

    void press(QMouseEvent &event, PressKind kind);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);
    // The pointer left the scene.
    void leave();
    // The pointer rests at pos: the hint of the topmost object there, if it has one.
    void showHint(const QPoint &pos, const QPoint &globalPos);
    // The object is being destroyed.
    void forget(const TD2Object &object);

private:
    void setHovered(TD2Object *object);
    bool openMenuAt(const QPointF &pos, const QPoint &globalPos);

    TD2Scene &m_scene;
    QPointer<TD2Object> m_hovered;
    QPointer<TD2Object> m_grabber;
    Qt::MouseButton m_grabButton = Qt::NoButton;

    // Dragging the window by hand: which button does it and where it was pressed.
    std::unique_ptr<WindowMover> m_mover;
    bool m_dragging = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPointF m_dragStartGlobal;
};

} // namespace zelora
