/*
 * Turns mouse input on a text into signals. Enter and leave are forwarded, and a left press
 * followed by a release inside emits clicked().
 */
#include "scene/td2_label.h"

namespace zelora {

TD2Label::TD2Label(TD2Object *parent)
    : TD2Text(parent)
{ }

void TD2Label::setCursorShape(Qt::CursorShape shape)
{
    m_cursor = shape;
}

void TD2Label::activate()
{
    // Keyboard and assistive activation clicks only while the label is hit-testable, which is also
    // when its role is Link.
    if (isActivatable())
        emit clicked();
}

QAccessible::Role TD2Label::accessibleRole() const
{
    return isActivatable() ? QAccessible::Link : TD2Text::accessibleRole();
}

void TD2Label::pointerEnter()
{
    emit mouseEnter();
}

void TD2Label::pointerLeave()
{
    emit mouseLeave();
}

void TD2Label::mousePress(Qt::MouseButton button, PressKind)
{
    if (button == Qt::LeftButton)
        m_pressed = true;
}

void TD2Label::mouseRelease(Qt::MouseButton button, bool inside)
{
    if (button != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (inside)
        emit clicked();
}

} // namespace zelora
