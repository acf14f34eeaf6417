#include "app/desktop_follower.h"

#include "app/desktop_window_mover.h"
#include "app/reachable_window.h"
#include "platform/desktop_platform.h"
#include "scene/td2_scene.h"

#include <QWidget>
#include <QWindow>

namespace zelora {

static_assert(kDesignedOpacity == kDefaultOpacity);

DesktopFollower::DesktopFollower(QWidget &window, TD2Scene &scene, TD2Object &body)
    : m_window(window)
    , m_scene(scene)
    , m_body(body)
{ }

DesktopFollower::~DesktopFollower() = default;

// Keeps the window within reach of the pointer, moves it for drags on its ground, and drops the
// soft edges while no compositor can blend them.
void DesktopFollower::follow()
{
    if (clientPlacesWindows()) {
        m_reachable = std::make_unique<ReachableWindow>(m_window);
        m_reachable->keepReachable();
    }
    m_scene.setWindowMover(std::make_unique<DesktopWindowMover>(m_window));
    followCompositor();
}

void DesktopFollower::followCompositor()
{
    m_compositor = CompositorWatcher::forWindow(m_window);
    if (!m_compositor) {
        applyBodyOpacity();
        return;
    }
    const auto follow = [this](bool composited) {
        m_scene.setCompositing(composited ? Compositing::Present : Compositing::Absent);
        applyBodyOpacity();
    };
    follow(m_compositor->composited());
    connect(m_compositor.get(), &CompositorWatcher::compositedChanged, this, follow);
}

void DesktopFollower::setBodyOpacity(int percent)
{
    m_bodyOpacity = percent;
    applyBodyOpacity();
}

// Without a compositor nothing can blend: the body keeps its designed opacity, whose alpha the
// window's shape is cut at.
void DesktopFollower::applyBodyOpacity()
{
    const bool composited = !m_compositor || m_compositor->composited();
    const int percent = composited ? m_bodyOpacity : kDesignedOpacity;
    m_body.setOpacity(percent / 100.0);
}

void DesktopFollower::setWindowLayer(WindowLayer layer)
{
    if (!windowsKeepLayer())
        return;
    Qt::WindowFlags flags = m_window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, layer == WindowLayer::Above);
    flags.setFlag(Qt::WindowStaysOnBottomHint, layer == WindowLayer::Below);
    if (flags == m_window.windowFlags())
        return;
    // setWindowFlags() would hide a shown window and make it anew: tell the native one instead.
    QWindow *handle = m_window.windowHandle();
    if (!handle) {
        m_window.setWindowFlags(flags);
        return;
    }
    m_window.overrideWindowFlags(flags);
    handle->setFlags(flags);
}

} // namespace zelora
