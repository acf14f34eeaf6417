// What differs by desktop and system, behind one header: who places and activates windows, who
// moves them, whether a compositing manager blends them, termination signals, the runtime
// directory.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace zelora {

// False on Wayland: there the compositor places windows and a client never learns where its
// window is, so a position is neither applied nor saved.
bool clientPlacesWindows();

// False on Wayland, which leaves activation to the compositor: asking would only earn a warning.
bool mayActivateWindows();

// False on Wayland: a client cannot ask to be kept above or below other windows there, so a
// settings window offers no such choice.
bool windowsKeepLayer();

// Hands the move of a top-level window that the pointer just pressed to the window system, where
// only it can move windows (Wayland). False where the caller moves the window itself.
bool startSystemMove(QWidget &window);

// Follows whether a compositing manager blends the window with what lies behind it.
class CompositorWatcher : public QObject
{
    Q_OBJECT
public:
    // Watches the screen of window (its native window is created if need be). None where nothing
    // can be learnt or the window system always composites (Wayland): the caller then keeps
    // assuming a compositor. Only the X11 build learns anything, and only on an xcb connection to
    // a server with XFixes.
    static std::unique_ptr<CompositorWatcher> forWindow(QWidget &window);

    bool composited() const { return m_composited; }

signals:
    void compositedChanged(bool composited);

protected:
    explicit CompositorWatcher(bool composited)
        : m_composited(composited)
    { }
    void setComposited(bool composited);

private:
    bool m_composited;
};

// SIGTERM, SIGHUP and SIGINT as a queued Qt signal, so the window closes normally (position saved)
// instead of the process dying in the middle of whatever it was doing. These are POSIX signals,
// sent alike under X11 and Wayland; other systems have none to catch.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // A process has one handler per signal, so one holder at a time: none while another holder
    // lives, and none on systems without POSIX signals. The holder gives the handlers back to the
    // system's defaults when it goes.
    static std::unique_ptr<TerminationSignals> claim();

signals:
    void terminationRequested();

protected:
    TerminationSignals() = default;
};

// Where this user's short-lived files (locks, local sockets) go: the user's runtime directory, when
// it is one only this user can write to. Empty, with the reason in `problem`, when there is none to
// trust: a lock or socket in a directory others can write to may be someone else's.
QString runtimeDirectory(QString *problem = nullptr);

// Why `path` is no directory of this user's alone (a link, another owner, writable or readable by
// others); empty when it is. Systems without user ids in their paths have nothing to check.
QString privateDirectoryProblem(const QString &path);

// Tells this user's names from other users' in a directory they may share: the user id on POSIX
// systems, empty elsewhere (where the temporary directory is the user's own).
QByteArray userTag();

} // namespace zelora
