// A three-state picture button: normal, hover and pressed pictures, and a click on release inside.
#pragma once

#include "scene/scene_picture.h"
#include "scene/td2_object.h"

namespace zelora {

class TD2BitmapButton : public TD2Object
{
    Q_OBJECT

public:
    enum class State { Normal, Hover, Pressed };

    // Hit-testable and focusable from the start.
    explicit TD2BitmapButton(TD2Object *parent);

    void setPictures(const QString &normal, const QString &hover, const QString &pressed);
    State state() const;

    void activate() override { emit clicked(); }
    bool isActivatable() const override { return true; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void addAccessibleStates(QAccessible::State &state, bool onScreen) const override;

signals:
    // Left button released over the button after a single press on it; a double click's second
    // press never clicks.
    void clicked();

protected:
    void paint(QPainter &painter) const override;
    void pointerEnter() override;
    void pointerLeave() override;
    void mousePress(Qt::MouseButton button, PressKind kind) override;
    void mouseDrag(bool inside) override;
    void mouseRelease(Qt::MouseButton button, bool inside) override;

private:
    void setFlags(bool hovered, bool held);

    ScenePicture m_pictures[3];
    bool m_hovered = false;
    bool m_held = false; // left button down after a press on the button, pointer inside
    bool m_pressed = false; // left button down after a press on the button
    bool m_armed = false; // a release inside will click
};

} // namespace zelora
