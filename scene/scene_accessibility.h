// The painted scene as assistive technology sees it: the scene widget and each scene object get an
// accessible interface of their own, and changes reach screen readers as accessibility events.
#pragma once

class QString;

namespace zelora {

class TD2AniIndicator;
class TD2Object;
class TD2Text;

// Reading order, for screen readers and for Tab: top to bottom, then left to right.
bool readsBefore(const TD2Object &a, const TD2Object &b);

// Lets Qt's accessibility layer build interfaces for scenes and their objects. Safe to call often.
void installSceneAccessibility();

// What the object is called may have changed (its hint or its accessible name).
void accessibleNameChanged(TD2Object &object);
// The text changed from oldText to its current one.
void accessibleTextChanged(TD2Text &text, const QString &oldText);
// The object itself was shown or hidden.
void accessibleVisibilityChanged(TD2Object &object);
void accessibleBusyChanged(TD2AniIndicator &indicator);
// The object took keyboard focus while its scene had it.
void accessibleFocusChanged(TD2Object &object);

} // namespace zelora
