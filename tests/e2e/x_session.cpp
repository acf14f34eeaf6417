/*
 * Runs a private Xvfb server, and openbox when asked, for one test, and drives it only through
 * outside tools (xdotool, xprop, xwininfo and the helper binary), parsing their text output. The
 * constructor starts the server first, because startServer fills m_display and environment() hands
 * that display to every tool call afterwards. Queries are single tool runs; anything that must
 * wait for the widget polls them with QTest::qWaitFor. The destructor stops whatever is still
 * running.
 */
#include "tests/e2e/x_session.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How long the server and then the window manager each get to report ready.
constexpr int kStartTimeoutMs = 15000;

// Path of the helper program from the build; grab() runs it to take screenshots.
const QString kHelperBinary = QStringLiteral(E2E_X11_HELPER);

} // namespace

qint64 monotonicMs(std::chrono::steady_clock::time_point moment)
{
    // Both overloads count from the same steady_clock epoch, so their values can be subtracted
    // from each other.
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

qint64 monotonicMs()
{
    return monotonicMs(std::chrono::steady_clock::now());
}

XSession::XSession(WindowManager windowManager, Desktop desktop)
{
    // The window manager is started only once the server is up, since its environment needs
    // m_display; a failure in either step leaves its reason in m_startError.
    if (!m_home.isValid())
        m_startError = QStringLiteral("no temporary directory");
    else if (startServer(desktop) && windowManager == WindowManager::Openbox)
        startWindowManager();
}

XSession::~XSession()
{
    // The window manager is stopped before the server it is a client of.
    for (QProcess *process : {&m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        // SIGTERM first with three seconds to finish, then SIGKILL with two more.
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
}

// -displayfd lets the server pick a free display itself, so tests running side by side never
// fight over a number. No auto-repeat: on a busy machine the server may be held off between a
// synthetic press and its release for longer than the repeat delay, and then a Shift of "shift+Tab"
// repeats until the release comes, and a screen reader says "left shift" over everything else.
bool XSession::startServer(Desktop desktop)
{
    // With -displayfd 1 Xvfb writes the display number it chose, ending in a newline, to its
    // standard output, which is read below; -noreset keeps the server from resetting when its last
    // client disconnects.
    QStringList arguments {QStringLiteral("-displayfd"),
                           QStringLiteral("1"),
                           QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("1280x1024x24"),
                           QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"),
                           QStringLiteral("-noreset"),
                           QStringLiteral("-r")};
    if (desktop == Desktop::White)
        arguments.append(QStringLiteral("-wr"));
    m_server.start(QStringLiteral("Xvfb"), arguments);
    QByteArray announced;
    // Output is gathered across polls, so a number split over two reads is joined; the wait also
    // ends early if Xvfb exits.
    const bool ready = QTest::qWaitFor(
        [&] {
            announced += m_server.readAllStandardOutput();
            return announced.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    bool isNumber = false;
    // For example "99\n" trims to 99 and becomes ":99"; if Xvfb exited without writing, isNumber
    // stays false and its standard error becomes the start error.
    const int number = announced.trimmed().toInt(&isNumber);
    if (!ready || !isNumber) {
        m_startError = QStringLiteral("Xvfb did not start: ")
            + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

// The manager is ready once it has announced itself on the root window.
bool XSession::startWindowManager()
{
    // HOME and the XDG config and cache directories point into the session's temporary directory,
    // so openbox neither reads nor writes the user's own files.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_windowManager.setProcessEnvironment(env);
    // --sm-disable keeps openbox from connecting to a session manager.
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const bool ready = QTest::qWaitFor(
        [&] {
            // An exited manager ends the wait at once; the check below then reports it as a
            // failure.
            if (m_windowManager.state() == QProcess::NotRunning)
                return true;
            // The root property is set once the manager runs, and xprop then prints "window id" in
            // its value.
            const ToolRun check = runTool(
                QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, env);
            return check.out.contains("window id");
        },
        kStartTimeoutMs);
    if (!ready || m_windowManager.state() == QProcess::NotRunning) {
        m_startError = QStringLiteral("openbox did not start: ")
            + QString::fromLocal8Bit(m_windowManager.readAllStandardError());
        return false;
    }
    return true;
}

QProcessEnvironment XSession::environment() const
{
    // Everything else is inherited from the test's own environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without WAYLAND_DISPLAY and XAUTHORITY, clients neither pick a Wayland session nor use the
    // machine's authority file for this server.
    env.remove(QStringLiteral("XAUTHORITY"));
    // A runtime directory of the session's own (private, as the runtime directory must be), so
    // that what a killed widget leaves there goes with the session.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    // The widget records prices there: never into the machine's own history.
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
    // The widget listens on the system bus; never the machine's: a test that wants one starts
    // its own and points this at it.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-system-bus")));
    return env;
}

zelora::test::ProcessRun XSession::xdotool(const QStringList &arguments) const
{
    return runTool(QStringLiteral("xdotool"), arguments, environment());
}

namespace {

// xdotool search prints one decimal window id per line; lines that do not parse, such as the empty
// one after the last newline, are skipped, so no match gives an empty list.
QList<qulonglong> windowIds(const ToolRun &run)
{
    QList<qulonglong> ids;
    for (const QByteArray &line : run.out.split('\n')) {
        bool isNumber = false;
        const qulonglong id = line.trimmed().toULongLong(&isNumber);
        if (isNumber)
            ids.append(id);
    }
    return ids;
}

} // namespace

QList<qulonglong> XSession::visibleWindows(qint64 pid) const
{
    // --onlyvisible keeps only mapped windows.
    return windowIds(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(pid)}));
}

QList<qulonglong> XSession::visibleWindowsNamed(const QString &pattern) const
{
    return windowIds(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), pattern}));
}

qulonglong XSession::waitForVisibleWindowNamed(const QString &pattern, int timeoutMs) const
{
    // found is set again on every poll, and a timeout returns 0 whatever the last poll saw.
    qulonglong found = 0;
    const bool appeared = QTest::qWaitFor(
        [&] {
            const QList<qulonglong> windows = visibleWindowsNamed(pattern);
            found = windows.isEmpty() ? 0 : windows.constFirst();
            return found != 0;
        },
        timeoutMs);
    return appeared ? found : 0;
}

std::optional<QRect> XSession::hintOver(qulonglong window, qint64 pid, QPoint local,
                                        int waitMs) const
{
    // The hint is the first window of the process whose type includes a TOOLTIP atom.
    const auto hintWindow = [&]() -> std::optional<QRect> {
        for (qulonglong candidate : visibleWindows(pid)) {
            if (windowType(candidate).contains(QLatin1String("TOOLTIP")))
                return geometry(candidate);
        }
        return std::nullopt;
    };
    // With the window's geometry unknown the board is an empty rectangle at the origin, so local
    // is then taken as a screen position.
    const QRect board = geometry(window).value_or(QRect());
    // A move 2 pixels up and left first makes the second move a real motion onto the point;
    // xdotool's --sync waits for ever for a move to where the pointer already is. For a board at
    // (512, 422) and local (56, 48) the pointer goes to (566, 468) and then to (568, 470).
    moveMouse(board.topLeft() + local - QPoint(2, 2));
    moveMouse(board.topLeft() + local);
    std::optional<QRect> hint;
    // A timeout is no error here; hint then stays empty.
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            hint = hintWindow();
            return hint.has_value();
        },
        waitMs);
    // Parks the pointer near the bottom-right corner of the 1280x1024 screen, off the board.
    moveMouse({1270, 1010});
    // Generous: the hint hides within a few milliseconds of the pointer leaving on an idle machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hintWindow(); }, 10000));
    return hint;
}

std::optional<QRect> XSession::openMenu(qint64 pid, qulonglong mainWindow) const
{
    // The main window and hints are skipped; the first remaining window that is override-redirect
    // is taken as the menu.
    for (qulonglong candidate : visibleWindows(pid)) {
        if (candidate == mainWindow || windowType(candidate).contains(QLatin1String("TOOLTIP")))
            continue;
        // A window that xwininfo cannot describe, for instance one already gone, is skipped.
        const std::optional<WindowInfo> info = windowInfo(candidate);
        if (info && info->overrideRedirect)
            return info->rect;
    }
    return std::nullopt;
}

// xwininfo, because xdotool's own geometry is off by the frame inside a window manager's frame.
std::optional<XSession::WindowInfo> XSession::windowInfo(qulonglong window) const
{
    const ToolRun run = runTool(QStringLiteral("xwininfo"),
                                {QStringLiteral("-id"), QString::number(window)}, environment());
    const QString info = QString::fromLatin1(run.out);
    // Finds "label: number" in the xwininfo text, allowing a minus sign for windows that begin
    // left of or above the screen.
    const auto value = [&info](const char *label) -> std::optional<int> {
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)))
                  .match(info);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto left = value("Absolute upper-left X");
    const auto top = value("Absolute upper-left Y");
    const auto width = value("Width");
    const auto height = value("Height");
    // A failed run or any missing field gives no result rather than a partial rectangle.
    if (run.exitCode != 0 || !left || !top || !width || !height)
        return std::nullopt;
    return WindowInfo {QRect(*left, *top, *width, *height),
                       info.contains(QLatin1String("Override Redirect State: yes"))};
}

std::optional<QRect> XSession::geometry(qulonglong window) const
{
    const std::optional<WindowInfo> info = windowInfo(window);
    return info ? std::optional<QRect>(info->rect) : std::nullopt;
}

QString XSession::windowTitle(qulonglong window) const
{
    const ToolRun run
        = runTool(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_NAME")},
                  environment());
    const QString text = QString::fromUtf8(run.out);
    // xprop prints, for example, _NET_WM_NAME(UTF8_STRING) = "Zelora"; the text between the first
    // and the last quote is the title, so quotes inside the title are kept, and a missing property
    // gives an empty string.
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    const qsizetype close = text.lastIndexOf(QLatin1Char('"'));
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QString();
}

QString XSession::windowType(qulonglong window) const
{
    const ToolRun run = runTool(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_WINDOW_TYPE")},
        environment());
    // Everything after the '=' is kept, so several atoms stay together in one comma-separated
    // string; callers therefore test it with contains. A type that is not set prints no '=' and
    // gives an empty string.
    const qsizetype equals = run.out.indexOf('=');
    return equals < 0 ? QString() : QString::fromLatin1(run.out.mid(equals + 1).trimmed());
}

QString XSession::windowState(qulonglong window) const
{
    const ToolRun run
        = runTool(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")},
                  environment());
    // xprop prints WM_STATE with a line such as "window state: Iconic".
    const QRegularExpressionMatch state = QRegularExpression(QStringLiteral("window state: (\\w+)"))
                                              .match(QString::fromLatin1(run.out));
    return state.hasMatch() ? state.captured(1) : QString();
}

void XSession::moveMouse(QPoint to) const
{
    // --sync returns only once the pointer has arrived.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(to.x()),
             QString::number(to.y())});
}

void XSession::click(QPoint at, int button) const
{
    moveMouse(at);
    // The click goes where the pointer now rests; button 1 is the left button, 3 the right.
    xdotool({QStringLiteral("click"), QString::number(button)});
}

void XSession::press(int button) const
{
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void XSession::release(int button) const
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void XSession::drag(QPoint from, QPoint to) const
{
    // Each step is rounded by QPoint's division, and the last step lands exactly on to; from (0,
    // 0) to (-150, 120) the first step is (-18.75, 15) rounded to (-19, 15).
    constexpr int steps = 8;
    moveMouse(from);
    press(1);
    for (int step = 1; step <= steps; ++step)
        moveMouse(from + (to - from) * step / steps);
    release(1);
}

void XSession::keys(const QStringList &names) const
{
    // Each name is a separate key argument, for example "Escape" or "shift+Tab".
    xdotool(QStringList {QStringLiteral("key")} + names);
}

QImage XSession::grab() const
{
    // The helper writes into the session's temporary directory, and each grab overwrites the last
    // file.
    const QString file = m_home.filePath(QStringLiteral("screen.png"));
    const ToolRun run = runTool(kHelperBinary, {QStringLiteral("grab"), file}, environment());
    // Converted to RGB32 so that pixel comparisons see one format; a failed helper run gives a
    // null image.
    return run.exitCode == 0 ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
}
