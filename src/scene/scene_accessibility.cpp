/*
 * Builds the tree that assistive technology sees for a TD2Scene widget and its TD2Objects, through
 * a factory that Qt calls for either kind of object. Decoration, meaning the root and unnamed
 * panes or pictures, is flattened away, and its exposed descendants take its place. Each list of
 * children is rebuilt and sorted into reading order on every query, so the lists always follow the
 * scene's current objects. installSceneAccessibility must run before interfaces are requested. The
 * notifier functions at the end send Qt accessibility events only while a client listens and only
 * for exposed objects.
 */
#include "scene/scene_accessibility.h"

#include "scene/td2_object.h"
#include "scene/td2_scene.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWindow>
#include <algorithm>

namespace zelora {

namespace {

// Texts, buttons and the busy indicator always show; pictures and plain panes only when they have
// a name. The rest (the window's background, the root) is decoration, and its children stand in
// its place.
bool isExposed(const TD2Object &object)
{
    // An object without a parent is the root, which is never exposed.
    if (!object.parentObject())
        return false; // the root
    const QAccessible::Role role = object.accessibleRole();
    // Any role other than Pane or Graphic is exposed whether or not it has a name.
    if (role != QAccessible::Pane && role != QAccessible::Graphic)
        return true;
    return !object.accessibleName().isEmpty();
}

void collectExposed(const TD2Object &object, QList<TD2Object *> &into)
{
    // Depth-first: an unexposed child is skipped, and its exposed descendants join the list at its
    // position.
    for (TD2Object *child : object.childObjects()) {
        if (isExposed(*child))
            into.append(child);
        else
            collectExposed(*child, into);
    }
}

// In reading order rather than painting order: a screen reader walks them one after the other.
QList<TD2Object *> exposedChildren(const TD2Object &object)
{
    QList<TD2Object *> children;
    collectExposed(object, children);
    // The sort is stable, so objects that readsBefore leaves unordered keep their painting order
    // on every call. child(index) and indexOfChild each rebuild this list, and they must agree on
    // positions.
    std::stable_sort(children.begin(), children.end(),
                     [](const TD2Object *a, const TD2Object *b) { return readsBefore(*a, *b); });
    return children;
}

// The nearest exposed ancestor; nullptr when the object sits right under the scene widget.
TD2Object *exposedParent(const TD2Object &object)
{
    // Unexposed ancestors, the root among them, are passed over; when none is exposed, the caller
    // falls back to the scene widget's interface.
    for (TD2Object *parent = object.parentObject(); parent; parent = parent->parentObject()) {
        if (isExposed(*parent))
            return parent;
    }
    return nullptr;
}

QRect screenRect(const TD2Object &object)
{
    const TD2Scene *scene = object.scene();
    if (!scene)
        return {};
    // The scene rectangle is taken as being in the scene widget's coordinates: only its corner is
    // mapped to the screen, and its size is kept.
    const QRect local = object.sceneRect().toAlignedRect();
    return {scene->mapToGlobal(local.topLeft()), local.size()};
}

// Topmost first, like the mouse.
QAccessibleInterface *exposedChildAt(const TD2Object &parent, const QPoint &screenPoint)
{
    const QList<TD2Object *> children = exposedChildren(parent);
    // Only direct exposed children are tested, from the back of the list. A hidden child whose box
    // holds the point is passed over.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isShown() && screenRect(**it).contains(screenPoint))
            return QAccessible::queryAccessibleInterface(*it);
    }
    return nullptr;
}

int exposedIndexOf(const TD2Object &parent, const QAccessibleInterface *child)
{
    if (!child)
        return -1;
    // Anything that is not a scene object gives -1, as does an object absent from this parent's
    // list.
    auto *object = qobject_cast<TD2Object *>(child->object());
    return object ? int(exposedChildren(parent).indexOf(object)) : -1;
}

QString nameOf(const TD2Object &object)
{
    if (!object.accessibleName().isEmpty())
        return object.accessibleName();
    return object.accessibleNameFallback();
}

bool isOnScreen(const TD2Object &object)
{
    const TD2Scene *scene = object.scene();
    // An object without a scene counts as not on screen.
    return scene && scene->isVisible() && object.isShown();
}

QAccessible::State stateOf(const TD2Object &object)
{
    QAccessible::State state;
    const bool shown = isOnScreen(object);
    // Both flags come from the same test, so an object is never reported offscreen yet visible.
    state.invisible = !shown;
    state.offscreen = !shown;
    if (object.isFocusable()) {
        const TD2Scene *scene = object.scene();
        state.focusable = true;
        // Focused needs both conditions: the scene widget holds keyboard focus, and this object is
        // its focus object. A focus object in an unfocused scene is reported as focusable only.
        state.focused = scene && scene->hasFocus() && scene->focusObject() == &object;
    }
    if (object.exposesText())
        state.readOnly = true;
    // The object gets the state and the on-screen flag last, so what it sets here is what is
    // reported.
    object.addAccessibleStates(state, shown);
    return state;
}

// One interface per TD2Object. Every method first checks isValid, because the interface can
// outlive its QObject, and answers an empty value once the object is gone.
class SceneObjectAccessible : public QAccessibleObject,
                              public QAccessibleActionInterface,
                              public QAccessibleTextInterface
{
public:
    explicit SceneObjectAccessible(TD2Object *object)
        : QAccessibleObject(object)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (!isValid())
            return nullptr;
        // An object with no actions or no text answers as a plain element, without the action or
        // text interface.
        if (type == QAccessible::ActionInterface && !actionNames().isEmpty())
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TextInterface && sceneObject()->exposesText())
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    QWindow *window() const override
    {
        const TD2Scene *scene = isValid() ? sceneObject()->scene() : nullptr;
        return scene ? scene->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        if (!isValid())
            return nullptr;
        if (TD2Object *parent = exposedParent(*sceneObject()))
            return QAccessible::queryAccessibleInterface(parent);
        return QAccessible::queryAccessibleInterface(sceneObject()->scene());
    }

    QAccessibleInterface *child(int index) const override
    {
        if (!isValid())
            return nullptr;
        // value() gives nullptr for an index outside the list.
        return QAccessible::queryAccessibleInterface(exposedChildren(*sceneObject()).value(index));
    }

    int childCount() const override
    {
        return isValid() ? int(exposedChildren(*sceneObject()).size()) : 0;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return isValid() ? exposedIndexOf(*sceneObject(), child) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        return isValid() ? exposedChildAt(*sceneObject(), QPoint(x, y)) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return nameOf(*sceneObject());
        // A status bar's description is its hint; every other role uses its accessible
        // description.
        if (t == QAccessible::Description && role() == QAccessible::StatusBar)
            return sceneObject()->hint();
        if (t == QAccessible::Description)
            return sceneObject()->accessibleDescription();
        return {};
    }

    QRect rect() const override { return isValid() ? screenRect(*sceneObject()) : QRect(); }
    QAccessible::Role role() const override
    {
        return isValid() ? sceneObject()->accessibleRole() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State invalid;
        invalid.invalid = true;
        return isValid() ? stateOf(*sceneObject()) : invalid;
    }

    // Actions.
    QStringList actionNames() const override
    {
        QStringList names;
        if (!isValid())
            return names;
        // Press is offered only for activatable objects and set-focus only for focusable ones. An
        // object with neither has no action interface.
        if (sceneObject()->isActivatable())
            names.append(pressAction());
        if (sceneObject()->isFocusable())
            names.append(setFocusAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        TD2Object *object = sceneObject();
        // A hidden object is not activated, even if it is activatable.
        if (name == pressAction() && object->isActivatable() && object->isShown()) {
            object->activate();
        } else if (name == setFocusAction() && object->isFocusable()) {
            if (TD2Scene *scene = object->scene()) {
                // The scene widget takes keyboard focus before its focus object moves, which is
                // the pair of conditions stateOf checks for focused.
                scene->setFocus(Qt::OtherFocusReason);
                scene->setFocusObject(object);
            }
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Text: read-only, one block, no caret and no selection.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = currentText();
        // A negative end offset means the end of the text, and start is clamped into [0, end]. For
        // "Hata", (2, -1) gives "ta" and (9, 3) gives "".
        const int end = endOffset < 0 ? int(all.size()) : qMin(endOffset, int(all.size()));
        const int start = qBound(0, startOffset, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(currentText().size()); }
    // Coarse: the text's box stands for each of its characters.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // Every point inside the box maps to offset 0, since characters have no boxes of their
        // own.
        return characterCount() > 0 && rect().contains(point) ? 0 : -1;
    }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    TD2Object *sceneObject() const { return static_cast<TD2Object *>(object()); }

    QString currentText() const { return isValid() ? sceneObject()->accessibleText() : QString(); }
};

// The scene widget holds the exposed objects in painting order.
class SceneAccessible : public QAccessibleWidget
{
public:
    explicit SceneAccessible(TD2Scene *scene)
        : QAccessibleWidget(scene, QAccessible::Client)
    { }

    int childCount() const override
    {
        // The root never appears itself; the scene's children are its exposed descendants.
        return isValid() ? int(exposedChildren(*scene()->root()).size()) : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        if (!isValid())
            return nullptr;
        return QAccessible::queryAccessibleInterface(
            exposedChildren(*scene()->root()).value(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return isValid() ? exposedIndexOf(*scene()->root(), child) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        return isValid() ? exposedChildAt(*scene()->root(), QPoint(x, y)) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // No focus child is reported while the scene widget lacks keyboard focus.
        if (!isValid() || !scene()->hasFocus())
            return nullptr;
        TD2Object *focused = scene()->focusObject();
        return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    }

private:
    TD2Scene *scene() const { return static_cast<TD2Scene *>(widget()); }
};

// Objects of any other type give nullptr, which leaves them to Qt's other factories.
QAccessibleInterface *sceneAccessibleFactory(const QString &, QObject *object)
{
    if (auto *scene = qobject_cast<TD2Scene *>(object))
        return new SceneAccessible(scene);
    if (auto *sceneObject = qobject_cast<TD2Object *>(object))
        return new SceneObjectAccessible(sceneObject);
    return nullptr;
}

// Nothing is sent while no assistive technology listens, and nothing about objects it cannot see.
bool isHeard(const TD2Object &object)
{
    // The object must belong to a scene and be exposed, beyond a client listening.
    return QAccessible::isActive() && object.scene() && isExposed(object);
}

void sendStateChange(TD2Object &object, const QAccessible::State &changed)
{
    QAccessibleStateChangeEvent event(&object, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installSceneAccessibility()
{
    // The local static's initializer runs once, so repeated calls install the factory only a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&sceneAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void accessibleNameChanged(TD2Object &object)
{
    if (!isHeard(object))
        return;
    QAccessibleEvent event(&object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void accessibleDescriptionChanged(TD2Object &object)
{
    if (!isHeard(object))
        return;
    QAccessibleEvent event(&object, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void accessibleTextChanged(TD2Object &object, const QString &oldText)
{
    if (!isHeard(object) || !object.exposesText())
        return;
    // Offset 0 with the old and new texts reports the whole text as replaced.
    QAccessibleTextUpdateEvent event(&object, 0, oldText, object.accessibleText());
    QAccessible::updateAccessibility(&event);
}

void accessibleVisibilityChanged(TD2Object &object)
{
    if (!isHeard(object))
        return;
    QAccessibleEvent event(&object,
                           object.isVisible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
    QAccessible::State changed;
    // The event names the states that changed; a client reads their new values through state().
    changed.invisible = true;
    // An animation is busy only while it is shown.
    changed.busy = object.accessibleRole() == QAccessible::Animation;
    sendStateChange(object, changed);
}

void accessibleBusyChanged(TD2Object &object)
{
    if (!isHeard(object))
        return;
    QAccessible::State changed;
    // Only the flag is marked as changed; the object's own states supply the current value.
    changed.busy = true;
    sendStateChange(object, changed);
}

void accessibleFocusChanged(TD2Object &object)
{
    if (!isHeard(object))
        return;
    QAccessibleEvent event(&object, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace zelora
