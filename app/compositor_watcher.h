// Whether a compositing manager runs on the X11 screen of a window, followed live: the owner of
// the _NET_WM_CM_S<screen> selection, reported by XFixes on Qt's own xcb connection.
#pragma once

#include "scene/td2_scene.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace zelora {

class CompositorWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Watches the screen of window (its native window is created if need be). None unless the
    // application runs on xcb and the server has XFixes: elsewhere either the window system
    // always composites (Wayland) or nothing can be learnt.
    static std::unique_ptr<CompositorWatcher> forWindow(QWidget &window);
    ~CompositorWatcher() override;

    Compositing compositing() const { return m_compositing; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void compositingChanged(zelora::Compositing compositing);

private:
    CompositorWatcher(uint32_t selection, uint8_t selectionNotifyEvent, Compositing initial);

    uint32_t m_selection; // the _NET_WM_CM_S<screen> atom
    uint8_t m_selectionNotifyEvent; // XFixes' event code on this connection
    Compositing m_compositing;
};

} // namespace zelora
