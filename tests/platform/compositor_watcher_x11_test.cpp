// The X11 build's compositor watcher on the suite's X server: a client of the test's own takes and
// gives up the compositing manager's selection, and the watcher follows, as it would a real
// manager.
#include "platform/desktop_platform.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <xcb/xcb.h>

using namespace zelora;

namespace {

// Generous: one round trip to a local X server, on a machine that may be busy.
constexpr int kNoticeMs = 10000;

// A second client on the same server, standing in for a compositing manager.
class SelectionOwner
{
public:
    SelectionOwner()
        : m_connection(xcb_connect(nullptr, &m_screenNumber))
    { }
    ~SelectionOwner() { xcb_disconnect(m_connection); }

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    // Takes _NET_WM_CM_S<screen> with a window of its own, as a manager does when it starts.
    void take()
    {
        auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber; ++i)
            xcb_screen_next(&it);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, m_window, selection(), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // Destroys the owning window, as a manager that exits does.
    void giveUp()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t selection()
    {
        const std::string name = "_NET_WM_CM_S" + std::to_string(m_screenNumber);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                m_connection,
                xcb_intern_atom(m_connection, false, uint16_t(name.size()), name.data()), nullptr),
            &std::free);
        return atom ? atom->atom : XCB_NONE;
    }

    int m_screenNumber = 0;
    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_NONE;
};

TEST(CompositorWatcherX11, FollowsTheManagersSelectionAsItIsTakenAndGivenUp)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    SelectionOwner manager;
    ASSERT_TRUE(manager.connected());
    QWidget window;
    window.show();
    const auto watcher = CompositorWatcher::forWindow(window);
    ASSERT_TRUE(watcher) << "an X server with XFixes can be watched";
    ASSERT_FALSE(watcher->composited()) << "the suite's X server runs no compositing manager";
    QSignalSpy changes(watcher.get(), &CompositorWatcher::compositedChanged);

    manager.take();
    ASSERT_TRUE(changes.wait(kNoticeMs));
    EXPECT_TRUE(watcher->composited());
    manager.giveUp();
    ASSERT_TRUE(changes.wait(kNoticeMs));
    EXPECT_FALSE(watcher->composited());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}

} // namespace
