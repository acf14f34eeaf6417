// Keyboard focus inside a scene: the object that has it, the chain Tab walks in reading order,
// Enter and Space, and the cue drawn around the focused object.
#pragma once

#include "scene/td2_object.h"

#include <QPointer>

class QKeyEvent;
class QPainter;

namespace zelora {

class TD2Scene;

class SceneFocus
{
public:
    explicit SceneFocus(TD2Scene &scene);

    TD2Object *focusObject() const { return m_focusObject; }
    void setFocusObject(TD2Object *object);
    // Focusable objects, shown, in reading order.
    QList<TD2Object *> focusChain() const;

    // Tab and Backtab: the next object in the chain, round and round. False when no object
    // takes focus, so that the widget's own focus chain goes on.
    bool focusNextPrev(bool next);
    // Enter and Space act on the focused object; the arrow keys move through the chain as Tab and
    // Backtab do, so a board can be read row by row. False when the key is left to the window.
    bool keyPress(const QKeyEvent &event);
    // The scene widget took or lost keyboard focus.
    void sceneFocusChanged(bool in);

    // The cue shows only after Tab was pressed, so nothing changes for mouse users.
    void setCueVisible(bool visible);
    void paintCue(QPainter &painter) const;

    // The object is being destroyed.
    void forget(const TD2Object &object);

private:
    void updateCue();
    void announceFocusLater();

    TD2Scene &m_scene;
    QPointer<TD2Object> m_focusObject;
    bool m_cueVisible = false;
};

} // namespace zelora
