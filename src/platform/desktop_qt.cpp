#include "platform/desktop_platform.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

namespace zelora {

namespace {

// The one test for Wayland; Qt names its Wayland platforms "wayland", "wayland-egl", ...
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool clientPlacesWindows()
{
    return !onWayland();
}

bool mayActivateWindows()
{
    return !onWayland();
}

bool windowsKeepLayer()
{
    return !onWayland();
}

bool startSystemMove(QWidget &window)
{
    QWindow *handle = window.window()->windowHandle();
    if (!onWayland() || !handle)
        return false;
    // The compositor follows the pointer from here; a client that tried would not be obeyed.
    handle->startSystemMove();
    return true;
}

void CompositorWatcher::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    emit compositedChanged(composited);
}

QString runtimeDirectory(QString *problem)
{
    // Without XDG_RUNTIME_DIR, Qt makes a directory of the user's own in the temporary folder and
    // gives none back when someone else got there first; the shared folder itself is never used.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString why = runtime.isEmpty() ? QStringLiteral("no runtime directory of this user's")
                                          : privateDirectoryProblem(runtime);
    if (why.isEmpty())
        return runtime;
    if (problem)
        *problem = runtime.isEmpty() ? why : runtime + QStringLiteral(": ") + why;
    return {};
}

} // namespace zelora
