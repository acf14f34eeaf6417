/*
 * Keeps the focused object in a guarded pointer, builds the Tab chain by walking visible objects
 * and sorting them by reading order, moves focus round that chain on Tab and the arrow keys,
 * activates the focused object on Enter or Space, and paints a dotted cue around it. Each change
 * repaints the old and the new cue area. Focus events reach accessibility only while the scene
 * widget itself has focus, and after the widget gains focus the event waits for the event loop.
 */
#include "scene/scene_focus.h"

#include "scene/scene_accessibility.h"
#include "scene/td2_scene.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace zelora {

namespace {

// Around the object, clear of antialiased edges.
QRectF cueRect(const TD2Object &object)
{
    return object.sceneRect().adjusted(-2, -2, 2, 2);
}

} // namespace

SceneFocus::SceneFocus(TD2Scene &scene)
    : m_scene(scene)
{ }

QList<TD2Object *> SceneFocus::focusChain() const
{
    QList<TD2Object *> chain;
    // A hidden object ends the walk for its whole subtree, so focusable children of a hidden
    // parent never join the chain; std::function lets the lambda call itself.
    const std::function<void(TD2Object *)> collect = [&](TD2Object *object) {
        if (!object->isVisible())
            return;
        if (object->isFocusable())
            chain.append(object);
        for (TD2Object *child : object->childObjects())
            collect(child);
    };
    collect(m_scene.root());
    // Stable, so objects that readsBefore cannot order keep their tree order.
    std::stable_sort(chain.begin(), chain.end(),
                     [](TD2Object *a, TD2Object *b) { return readsBefore(*a, *b); });
    return chain;
}

void SceneFocus::setFocusObject(TD2Object *object)
{
    // Same object: no repaint and no repeated accessibility event.
    if (object == m_focusObject)
        return;
    // Called before and after the assignment, so both the old cue and the new cue area are
    // repainted.
    updateCue();
    m_focusObject = object;
    updateCue();
    if (object && m_scene.hasFocus())
        accessibleFocusChanged(*object);
}

void SceneFocus::forget(const TD2Object &object)
{
    if (m_focusObject == &object)
        m_focusObject = nullptr;
}

bool SceneFocus::focusNextPrev(bool next)
{
    const QList<TD2Object *> chain = focusChain();
    if (chain.isEmpty())
        return false;
    // Tab stays inside the scene and goes round: the scene is all a window of ours holds.
    const qsizetype count = chain.size();
    // -1 when nothing has focus or the focused object is no longer in the chain.
    const qsizetype current = chain.indexOf(m_focusObject.data());
    qsizetype index;
    if (current < 0)
        index = next ? 0 : count - 1;
    else
        index = (current + (next ? 1 : count - 1)) % count;
    setFocusObject(chain.at(index));
    // The cue appears only through keyboard movement.
    setCueVisible(true);
    return true;
}

bool SceneFocus::keyPress(const QKeyEvent &event)
{
    // Keypad arrows carry KeypadModifier; dropping it lets them move focus too, while Shift or
    // Ctrl with an arrow does not.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            return focusNextPrev(true);
        case Qt::Key_Left:
        case Qt::Key_Up:
            return focusNextPrev(false);
        default:
            break;
        }
    }
    const bool activates = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter
        || event.key() == Qt::Key_Space;
    TD2Object *object = m_focusObject;
    // Auto-repeat is refused, so holding Enter activates once.
    if (!activates || !object || !object->isShown() || !object->isActivatable()
        || event.isAutoRepeat())
        return false;
    object->activate();
    return true;
}

void SceneFocus::sceneFocusChanged(bool in)
{
    // paintCue checks hasFocus, so the cue must be repainted whenever scene focus changes.
    updateCue();
    if (in && m_focusObject)
        announceFocusLater();
}

// Qt announces the scene widget itself right after its focus-in event; a screen reader would then
// speak that anonymous widget last, over the object the user is on. Announced once the event loop
// is back, the object comes last, as long as it still has the focus.
void SceneFocus::announceFocusLater()
{
    QMetaObject::invokeMethod(
        &m_scene,
        [this, object = m_focusObject] {
            // The captured QPointer turns null if the object is destroyed before the queued call
            // runs.
            if (object && object == m_focusObject && m_scene.hasFocus())
                accessibleFocusChanged(*object);
        },
        Qt::QueuedConnection);
}

void SceneFocus::setCueVisible(bool visible)
{
    if (visible == m_cueVisible)
        return;
    m_cueVisible = visible;
    updateCue();
}

void SceneFocus::updateCue()
{
    if (!m_focusObject)
        return;
    // One pixel more on each side than the cue's rectangle, so rounding to whole pixels does not
    // leave parts of the dotted line unpainted.
    m_scene.updateArea(cueRect(*m_focusObject).toAlignedRect().adjusted(-1, -1, 1, 1), true);
}

void SceneFocus::paintCue(QPainter &painter) const
{
    if (!m_cueVisible || !m_scene.hasFocus() || !m_focusObject || !m_focusObject->isShown())
        return;
    // Transparent scenes use a fixed light colour, the others the palette's window text colour.
    const QColor colour = m_scene.transparency() ? QColor(0xEE, 0xEE, 0xEE)
                                                 : m_scene.palette().windowText().color();
    painter.save();
    // Without antialiasing the 1-pixel dots land on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen drawing without antialiasing reaches one pixel past the right and bottom
    // edges; shrinking by 1 keeps the outline inside cueRect.
    painter.drawRect(cueRect(*m_focusObject).adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace zelora
