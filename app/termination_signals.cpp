/*
 * Routes SIGTERM, SIGHUP and SIGINT on Unix through a socket pair. The handler writes one byte
 * into one end, a QSocketNotifier on the other end wakes the event loop, and drain empties the
 * socket and emits terminationRequested. The pair and the handlers are process-wide, shared by
 * whatever object installed them. Elsewhere the object is built but never emits.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zelora {

#ifdef Q_OS_UNIX
namespace {

// A signal handler may do almost nothing; writing one byte to a socket is one of the few safe
// things.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    // If the pair cannot be made, no handler is installed and m_notifier stays null, so the
    // signals keep their default action and the destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the handler resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signalNumber, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    // Without a notifier the handlers and the pair were never set up, so there is nothing to undo.
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signalNumber, &action, nullptr);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    // -1 marks the pair as closed for the process-wide state.
    signalPipe[0] = signalPipe[1] = -1;
#endif
}

void TerminationSignals::drain()
{
#ifdef Q_OS_UNIX
    char buffer[64];
    // One read of up to 64 bytes swallows a burst of signals, so several arriving together yield a
    // single terminationRequested. Bytes left over make the notifier fire again.
    [[maybe_unused]] const auto readBytes = ::read(signalPipe[1], buffer, sizeof buffer);
#endif
    emit terminationRequested();
}

} // namespace zelora
