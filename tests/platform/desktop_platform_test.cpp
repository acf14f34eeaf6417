// The seam's answers on a platform that is not Wayland (the suite's offscreen one) and the runtime
// directory the single-instance lock and socket live in.
#include "platform/desktop_platform.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

TEST(DesktopPlatform, OffWaylandTheClientPlacesActivatesAndMovesItsWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("offscreen"));
    EXPECT_TRUE(clientPlacesWindows());
    EXPECT_TRUE(mayActivateWindows());
    QWidget window;
    window.show();
    EXPECT_FALSE(startSystemMove(window)) << "only Wayland's compositor moves windows itself";
    // Offscreen nobody composites or could say so: the window keeps assuming a compositor.
    EXPECT_FALSE(CompositorWatcher::forWindow(window));
}

TEST(DesktopPlatform, RuntimeDirectoryIsTheUsersOwn)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Qt accepts a runtime directory only if the user alone may enter it.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(runtimeDirectory(), runtime.path());
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
