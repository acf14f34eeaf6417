/*
 * Drives a picture button from the mouse. Press, drag, release, enter and leave set three flags,
 * and state() picks the picture from them. setFlags repaints only when that derived state changes.
 * A press records whether a later release may click, and the release clears the press and emits
 * clicked() only when the button was armed and the pointer is inside.
 */
#include "scene/td2_bitmap_button.h"

namespace zelora {

TD2BitmapButton::TD2BitmapButton(TD2Object *parent)
    : TD2Object(parent)
{
    setHitTest(true);
    setFocusable(true);
}

void TD2BitmapButton::setPictures(const QString &normal, const QString &hover,
                                  const QString &pressed)
{
    m_pictures[int(State::Normal)].load(normal);
    m_pictures[int(State::Hover)].load(hover);
    m_pictures[int(State::Pressed)].load(pressed);
    updateShape();
}

TD2BitmapButton::State TD2BitmapButton::state() const
{
    if (m_held)
        return State::Pressed;
    // A press in progress never shows Hover: while m_pressed is set the button shows Pressed or
    // Normal.
    if (m_hovered && !m_pressed)
        return State::Hover;
    return State::Normal;
}

void TD2BitmapButton::addAccessibleStates(QAccessible::State &state, bool) const
{
    state.pressed = this->state() == State::Pressed;
}

void TD2BitmapButton::paint(QPainter &painter) const
{
    m_pictures[int(state())].draw(painter, QRectF(QPointF(0, 0), geometry().size()));
}

void TD2BitmapButton::setFlags(bool hovered, bool held)
{
    // Comparing the derived state before and after spares a repaint when the picture stays the
    // same. For example, hovered turning false while held stays true still gives Pressed.
    const State before = state();
    m_hovered = hovered;
    m_held = held;
    if (state() != before)
        updateShape();
}

void TD2BitmapButton::pointerEnter()
{
    // Coming back inside while the button is still down from a press on it shows it pressed again.
    setFlags(true, m_pressed);
}

void TD2BitmapButton::pointerLeave()
{
    setFlags(false, false);
}

void TD2BitmapButton::mousePress(Qt::MouseButton button, PressKind kind)
{
    if (button != Qt::LeftButton)
        return;
    m_pressed = true;
    // The second press of a double click shows the button pressed but will not click.
    m_armed = kind == PressKind::Single;
    setFlags(true, true);
}

void TD2BitmapButton::mouseDrag(bool inside)
{
    if (m_pressed)
        setFlags(inside, inside);
}

void TD2BitmapButton::mouseRelease(Qt::MouseButton button, bool inside)
{
    if (button != Qt::LeftButton || !m_pressed)
        return;
    const bool click = m_armed && inside;
    m_pressed = false;
    m_armed = false;
    setFlags(inside, false);
    if (click)
        emit clicked();
}

} // namespace zelora
