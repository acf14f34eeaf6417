// The board window is a window to assistive technology, as a dialog or a main window is, not an
// anonymous pane: a screen reader announces it by its title when it takes focus.
#pragma once

namespace zelora {

// Safe to call often.
void installZeloraFormAccessibility();

} // namespace zelora
