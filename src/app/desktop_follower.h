// The board window among the desktop's windows: kept within reach of the pointer, dragged by its
// ground, kept in its layer, and blended only where a compositor can blend it.
#pragma once

#include "settings/setting_values.h"

#include <QObject>

#include <memory>

class QWidget;

namespace zelora {

class CompositorWatcher;
class ReachableWindow;
class TD2Object;
class TD2Scene;

// The body's opacity without settings, and wherever no compositor can blend it (as the settings'
// default, kDefaultOpacity).
inline constexpr int kDesignedOpacity = 95;

class DesktopFollower : public QObject
{
    Q_OBJECT
public:
    // body: the scene object whose opacity is the body's.
    DesktopFollower(QWidget &window, TD2Scene &scene, TD2Object &body);
    ~DesktopFollower() override;

    // Starts following the screens, the drags and the compositor.
    void follow();
    // The body's opacity in percent; drawn only where a compositor can blend it.
    void setBodyOpacity(int percent);
    void setWindowLayer(WindowLayer layer);

private:
    void followCompositor();
    void applyBodyOpacity();

    QWidget &m_window;
    TD2Scene &m_scene;
    TD2Object &m_body;
    std::unique_ptr<ReachableWindow> m_reachable;
    std::unique_ptr<CompositorWatcher> m_compositor;
    int m_bodyOpacity = kDesignedOpacity;
};

} // namespace zelora
