// A message for screen readers that nobody sees: the scene's way to say that something happened
// (an update, a failure) without moving the keyboard focus.
#pragma once

#include "scene/td2_object.h"

namespace zelora {

class SceneAnnouncement : public TD2Object
{
    Q_OBJECT

public:
    // Hidden, paints nothing and takes no input.
    explicit SceneAnnouncement(TD2Object *parent);

    // Said once by a listening screen reader, also when it is the same message as the last one:
    // a notification that appears is spoken each time, wherever the focus is.
    void announce(const QString &message);

    QAccessible::Role accessibleRole() const override { return QAccessible::Notification; }
};

} // namespace zelora
