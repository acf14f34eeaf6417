// A scene object: a rectangle in logical pixels that paints itself; children paint after their
// parent.
#pragma once

#include <QAccessible>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelora {

class TD2Scene;

// How a press arrived: the second press of a double click is reported apart, so that buttons can
// refuse to click on it.
enum class PressKind { Single, DoubleClick };

class TD2Object : public QObject
{
    Q_OBJECT

public:
    // parent is nullptr only for the root that a TD2Scene creates.
    explicit TD2Object(TD2Object *parent);
    ~TD2Object() override;

    TD2Object *parentObject() const { return m_parent; }
    // Direct children in painting order (the order they were created in).
    QList<TD2Object *> childObjects() const { return m_children; }
    // The scene this object belongs to, or nullptr while its root is not a scene's root.
    TD2Scene *scene() const;

    // Position relative to the parent's top-left corner, size in logical pixels.
    void setGeometry(const QRectF &rect);
    QRectF geometry() const { return m_geometry; }
    // The geometry in the coordinates of the scene widget.
    QRectF sceneRect() const;

    // A hit-testable object takes the mouse; presses on other objects fall through to the scene
    // (menu, dragging the window).
    void setHitTest(bool on) { m_hitTest = on; }
    bool hitTest() const { return m_hitTest; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // Visible, and so are all its ancestors.
    bool isShown() const;

    // Multiplies with the opacity of the ancestors.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    QMenu *popupMenu() const { return m_popupMenu; }

    // Shown as plain text when the pointer rests over the object; read at the time it is shown.
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }

    // What a screen reader calls the object. A picture without one is decoration and is left out
    // of the accessibility tree.
    void setAccessibleName(const QString &name);
    QString accessibleName() const { return m_accessibleName; }
    // What a screen reader adds about the object's state (a status line tells its hint instead).
    void setAccessibleDescription(const QString &description);
    QString accessibleDescription() const { return m_accessibleDescription; }

    // A focusable object is reached with Tab and acts on Enter and Space.
    void setFocusable(bool on) { m_focusable = on; }
    bool isFocusable() const { return m_focusable; }
    // Does what a click does; for Enter, Space and the press action of assistive technology.
    virtual void activate() { }
    virtual bool isActivatable() const { return false; }

    // Repaints only what this object paints (its paint bounds), not the whole scene.
    void update();

    // How assistive technology sees the object: each kind answers for itself.
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Pane; }
    // Adds this kind's own states to those every object has (shown, focusable, focused).
    // onScreen: the object is shown and so is its scene.
    virtual void addAccessibleStates(QAccessible::State &state, bool onScreen) const;
    // The words the object shows, and whether a screen reader reads them as text (rather than
    // only through the object's name).
    virtual QString accessibleText() const { return {}; }
    virtual bool exposesText() const { return false; }
    // What a screen reader calls the object while it has no accessible name: its hint.
    virtual QString accessibleNameFallback() const { return m_hint; }

protected:
    friend class TD2Scene;
    friend class ScenePointer; // delivers the mouse

    // Paints in local coordinates: (0,0) is the object's top-left corner.
    virtual void paint(QPainter &painter) const;
    // Where paint() may draw, in local coordinates; larger than the box for unclipped text.
    virtual QRectF paintBounds() const;
    // Like update(), for changes that can alter the painted alpha (the window's input mask).
    void updateShape();
    // Called when isShown() or the scene's own visibility may have changed.
    virtual void shownChanged() { }
    // The object's scene is shown and its window not minimized.
    bool isSceneOnScreen() const;
    // The object is the root of a scene with transparency on.
    bool isTransparentSceneRoot() const;

    // Mouse, delivered by the scene to hit-testable objects only.
    virtual void pointerEnter() { }
    virtual void pointerLeave() { }
    virtual void mousePress(Qt::MouseButton button, PressKind kind);
    // The pointer moved while this object holds the press; inside tells whether it is over it.
    virtual void mouseDrag(bool inside);
    virtual void mouseRelease(Qt::MouseButton button, bool inside);
    virtual Qt::CursorShape cursorShape() const { return Qt::ArrowCursor; }

private:
    void notifyShownChanged();

    TD2Object *m_parent = nullptr;
    TD2Scene *m_rootScene = nullptr; // set on the root only
    QList<TD2Object *> m_children;
    QRectF m_geometry;
    bool m_hitTest = false;
    bool m_visible = true;
    qreal m_opacity = 1.0;
    QPointer<QMenu> m_popupMenu;
    QString m_hint;
    QString m_accessibleName;
    QString m_accessibleDescription;
    bool m_focusable = false;
};

// Reading order, for screen readers and for Tab: top to bottom, then left to right.
bool readsBefore(const TD2Object &a, const TD2Object &b);

} // namespace zelora
