#include "platform/desktop_platform.h"

namespace zelora {

// Without X11 there is nothing to ask: Wayland always composites, and offscreen or other window
// systems say nothing, so the window keeps assuming a compositor.
std::unique_ptr<CompositorWatcher> CompositorWatcher::forWindow(QWidget &)
{
    return nullptr;
}

} // namespace zelora
