/*
 * Keeps the object tree. Each object adds itself to its parent's children on construction and
 * unlinks itself on destruction. Position, visibility and opacity build up along the parent chain.
 * Changes reach the scene found through the root as repaint requests for the object's paint bounds
 * in scene coordinates, so objects in a tree without a scene only change state.
 */
#include "scene/td2_object.h"

#include "scene/scene_accessibility.h"
#include "scene/td2_scene.h"

#include <utility>

namespace zelora {

TD2Object::TD2Object(TD2Object *parent)
    : QObject(parent)
    , m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.append(this);
}

TD2Object::~TD2Object()
{
    // Children go first, while this object is still whole: each of them unlinks itself from us.
    qDeleteAll(std::exchange(m_children, {}));
    // The scene is told while scene() still reaches the root, so the pointer and focus parts can
    // drop this object before it is gone.
    if (TD2Scene *host = scene())
        host->objectRemoved(*this);
    if (m_parent)
        m_parent->m_children.removeOne(this);
}

TD2Scene *TD2Object::scene() const
{
    const TD2Object *object = this;
    while (object->m_parent)
        object = object->m_parent;
    return object->m_rootScene;
}

void TD2Object::setGeometry(const QRectF &rect)
{
    if (rect == m_geometry)
        return;
    // Called before and after the change so both the old and the new area are repainted. A move
    // from (0,0,10,10) to (50,0,10,10) dirties both boxes.
    updateShape();
    m_geometry = rect;
    updateShape();
}

QRectF TD2Object::sceneRect() const
{
    QPointF offset;
    // Adds up the ancestors' top-left corners: a child at (5,5) under a parent at (10,20) lands at
    // (15,25).
    for (const TD2Object *object = m_parent; object; object = object->m_parent)
        offset += object->m_geometry.topLeft();
    return m_geometry.translated(offset);
}

void TD2Object::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // The scene ignores updates from objects that are not shown, so the repaint is asked for
    // before hiding and after showing, while the object is still visible.
    if (!visible)
        updateShape();
    m_visible = visible;
    if (visible)
        updateShape();
    notifyShownChanged();
    accessibleVisibilityChanged(*this);
}

bool TD2Object::isShown() const
{
    for (const TD2Object *object = this; object; object = object->m_parent) {
        if (!object->m_visible)
            return false;
    }
    return true;
}

void TD2Object::setOpacity(qreal opacity)
{
    // Clamped first, so setting 1.5 when the opacity is already 1.0 counts as no change and causes
    // no repaint.
    opacity = qBound(0.0, opacity, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    updateShape();
}

void TD2Object::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    accessibleNameChanged(*this);
}

void TD2Object::setAccessibleName(const QString &name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    accessibleNameChanged(*this);
}

void TD2Object::setAccessibleDescription(const QString &description)
{
    if (description == m_accessibleDescription)
        return;
    m_accessibleDescription = description;
    accessibleDescriptionChanged(*this);
}

void TD2Object::update()
{
    if (TD2Scene *host = scene())
        host->objectChanged(*this, paintBounds().translated(sceneRect().topLeft()), false);
}

void TD2Object::updateShape()
{
    if (TD2Scene *host = scene())
        host->objectChanged(*this, paintBounds().translated(sceneRect().topLeft()), true);
}

bool TD2Object::isSceneOnScreen() const
{
    const TD2Scene *host = scene();
    return host && host->isOnScreen();
}

bool TD2Object::isTransparentSceneRoot() const
{
    return m_rootScene && m_rootScene->transparency();
}

void TD2Object::paint(QPainter &) const { }

QRectF TD2Object::paintBounds() const
{
    return QRectF(QPointF(0, 0), m_geometry.size());
}

void TD2Object::addAccessibleStates(QAccessible::State &, bool) const { }

void TD2Object::mousePress(Qt::MouseButton, PressKind) { }

void TD2Object::mouseDrag(bool) { }

void TD2Object::mouseRelease(Qt::MouseButton, bool) { }

void TD2Object::notifyShownChanged()
{
    shownChanged();
    for (TD2Object *child : std::as_const(m_children))
        child->notifyShownChanged();
}

bool readsBefore(const TD2Object &a, const TD2Object &b)
{
    const QPointF pa = a.sceneRect().topLeft();
    const QPointF pb = b.sceneRect().topLeft();
    // Rows are compared on rounded y. A y of 10.2 and one of 9.8 both round to 10, so those two
    // objects are ordered by x alone.
    if (qRound(pa.y()) != qRound(pb.y()))
        return pa.y() < pb.y();
    return pa.x() < pb.x();
}

} // namespace zelora
