// A text that reacts to the mouse when hit-testable: click, pointer enter and leave, its own
// cursor.
#pragma once

#include "scene/td2_text.h"

namespace zelora {

class TD2Label : public TD2Text
{
    Q_OBJECT

public:
    explicit TD2Label(TD2Object *parent);

    void setCursorShape(Qt::CursorShape shape);

    // A label that takes the mouse is a link: Enter, Space and assistive technology click it too.
    void activate() override;
    bool isActivatable() const override { return hitTest(); }
    QAccessible::Role accessibleRole() const override;

signals:
    // Left button released over the label after a press on it.
    void clicked();
    void mouseEnter();
    void mouseLeave();

protected:
    void pointerEnter() override;
    void pointerLeave() override;
    void mousePress(Qt::MouseButton button, PressKind kind) override;
    void mouseRelease(Qt::MouseButton button, bool inside) override;
    Qt::CursorShape cursorShape() const override { return m_cursor; }

private:
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    bool m_pressed = false;
};

} // namespace zelora
