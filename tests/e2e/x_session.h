// A private X server (and, when asked, a window manager) for one end-to-end test, with the
// pointer, keyboard, window and screenshot calls the tests drive it by.
#pragma once

#include "tests/support/process_run.h"

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <chrono>
#include <optional>

using ToolRun = zelora::test::ProcessRun;

// Runs a program to its end; a hang (past timeoutMs) or a crash fails the test.
inline ToolRun runTool(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment, int timeoutMs = 15000)
{
    return zelora::test::runProcess(program, arguments, environment, {},
                                    std::chrono::milliseconds(timeoutMs));
}

// Milliseconds on the monotonic clock the scripted server notes arrivals on.
qint64 monotonicMs();
qint64 monotonicMs(std::chrono::steady_clock::time_point moment);

enum class WindowManager { None, Openbox };
// The bare root window: Xvfb's black, or white (-wr) where pixels are compared with the desktop.
enum class Desktop { Black, White };

class XSession
{
public:
    explicit XSession(WindowManager windowManager, Desktop desktop = Desktop::Black);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty once the server (and the window manager) run; otherwise what went wrong.
    QString startError() const { return m_startError; }
    QString display() const { return m_display; }
    QSize screenSize() const { return {1280, 1024}; }
    // The system environment pointed at this server, for the programs the test starts.
    QProcessEnvironment environment() const;

    zelora::test::ProcessRun xdotool(const QStringList &arguments) const;
    // Mapped windows of a process, in stacking order as xdotool reports them.
    QList<qulonglong> visibleWindows(qint64 pid) const;
    // Mapped windows whose name matches the regular expression.
    QList<qulonglong> visibleWindowsNamed(const QString &pattern) const;
    // The first mapped window whose name matches, once one is there; 0 when none came in time.
    qulonglong waitForVisibleWindowNamed(const QString &pattern, int timeoutMs) const;
    // The menu that a process opened over its window, if any: a window of its own that the
    // window manager does not manage and that is no hint. (Qt gives it no menu type.)
    std::optional<QRect> openMenu(qint64 pid, qulonglong mainWindow) const;
    // Rests the pointer on `local` of `window` and gives the geometry of the hint window the
    // process then shows, none if none shows within waitMs; the pointer leaves again and the hint
    // is gone before this returns, so the next hover cannot find this one.
    std::optional<QRect> hintOver(qulonglong window, qint64 pid, QPoint local, int waitMs) const;
    struct WindowInfo
    {
        QRect rect; // in screen coordinates
        bool overrideRedirect = false;
    };
    std::optional<WindowInfo> windowInfo(qulonglong window) const;
    std::optional<QRect> geometry(qulonglong window) const;
    // The title a window manager shows (_NET_WM_NAME).
    QString windowTitle(qulonglong window) const;
    // The window type atoms, for example "_NET_WM_WINDOW_TYPE_POPUP_MENU".
    QString windowType(qulonglong window) const;
    // The ICCCM state: "Normal", "Iconic" or "Withdrawn" (empty if unknown).
    QString windowState(qulonglong window) const;

    void moveMouse(QPoint to) const;
    void click(QPoint at, int button) const;
    void press(int button) const;
    void release(int button) const;
    // Drags with the left button held, in small steps, as a hand would.
    void drag(QPoint from, QPoint to) const;
    void keys(const QStringList &names) const;

    QImage grab() const;

private:
    bool startServer(Desktop desktop);
    bool startWindowManager();

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_startError;
};
