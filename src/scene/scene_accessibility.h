// The painted scene as assistive technology sees it: the scene widget and each scene object get an
// accessible interface of their own, and changes reach screen readers as accessibility events.
#pragma once

class QString;

namespace zelora {

class TD2Object;

// Lets Qt's accessibility layer build interfaces for scenes and their objects. Safe to call often.
void installSceneAccessibility();

// What the object is called may have changed (its hint or its accessible name).
void accessibleNameChanged(TD2Object &object);
void accessibleDescriptionChanged(TD2Object &object);
// The text changed from oldText to its current one.
void accessibleTextChanged(TD2Object &object, const QString &oldText);
// The object itself was shown or hidden.
void accessibleVisibilityChanged(TD2Object &object);
// Whether the object is busy may have changed.
void accessibleBusyChanged(TD2Object &object);
// The object took keyboard focus while its scene had it.
void accessibleFocusChanged(TD2Object &object);

} // namespace zelora
