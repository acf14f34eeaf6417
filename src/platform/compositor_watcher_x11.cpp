// Whether a compositing manager runs on the X11 screen of a window, followed live: the owner of
// the _NET_WM_CM_S<screen> selection, reported by XFixes on Qt's own xcb connection.
#include "platform/desktop_platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace zelora {

namespace {

template<typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The index of the screen whose root is the window's root: the number in the selection's name.
std::optional<int> screenNumberOf(xcb_connection_t *connection, xcb_window_t window,
                                  xcb_window_t *root)
{
    const auto tree
        = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return std::nullopt;
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == tree->root) {
            *root = tree->root;
            return number;
        }
    }
    return std::nullopt;
}

class XFixesCompositorWatcher final : public CompositorWatcher, public QAbstractNativeEventFilter
{
public:
    XFixesCompositorWatcher(uint32_t selection, uint8_t selectionNotifyEvent, bool composited)
        : CompositorWatcher(composited)
        , m_selection(selection)
        , m_selectionNotifyEvent(selectionNotifyEvent)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    // The filter removes itself.

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    uint32_t m_selection; // the _NET_WM_CM_S<screen> atom
    uint8_t m_selectionNotifyEvent; // XFixes' event code on this connection
};

bool XFixesCompositorWatcher::nativeEventFilter(const QByteArray &eventType, void *message,
                                                qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != m_selectionNotifyEvent)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection)
        return false;
    // A manager that exits or loses its connection reports no owner; a new owner is a manager.
    setComposited(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                  && notify->owner != XCB_NONE);
    return false; // Qt follows this selection too
}

} // namespace

std::unique_ptr<CompositorWatcher> CompositorWatcher::forWindow(QWidget &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return nullptr;
    // XFixes answers a client only after it has named its version; Qt has, but that is Qt's
    // business, and asking again is harmless.
    free(xcb_xfixes_query_version_reply(
        connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));

    xcb_window_t root = XCB_NONE;
    const std::optional<int> screen
        = screenNumberOf(connection, xcb_window_t(window.winId()), &root);
    if (!screen)
        return nullptr;
    const std::string name = "_NET_WM_CM_S" + std::to_string(*screen);
    const auto atom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(name.size()), name.data()),
        nullptr));
    if (!atom)
        return nullptr;

    // Listen first and ask second, so that a manager starting in between is not missed. Qt
    // follows the same selection on the root window with the same mask, so this request keeps
    // what Qt asked for.
    xcb_xfixes_select_selection_input(connection, root, atom->atom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return std::make_unique<XFixesCompositorWatcher>(
        atom->atom, uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY),
        owner && owner->owner != XCB_NONE);
}

} // namespace zelora
