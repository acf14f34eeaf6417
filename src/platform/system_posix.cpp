#include "platform/desktop_platform.h"

#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelora {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The process's one channel from the signal handler to the event loop. The first claim makes it
// and it stays for the life of the process: a handler still running on another thread while a
// holder goes must never write into a closed descriptor, or into whatever reuses its number.
struct WakeChannel
{
    int readEnd = -1;
    int writeEnd = -1;
};

// What the handler may read: a lock-free atomic, never a function-local static.
std::atomic<int> handlerWriteEnd {-1};
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<bool> signalsHeld {false};

void onTerminationSignal(int)
{
    // A handler may do almost nothing; writing one byte to a socket is one of the few safe
    // things. Both ends do not block, so a full buffer drops the byte instead of hanging here.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(handlerWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

const WakeChannel &wakeChannel()
{
    static const WakeChannel channel = [] {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
            return WakeChannel {};
        handlerWriteEnd.store(ends[0]);
        return WakeChannel {ends[1], ends[0]};
    }();
    return channel;
}

void drain(int readEnd)
{
    char buffer[64];
    while (::read(readEnd, buffer, sizeof buffer) > 0) { }
}

void handleTerminationSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kTerminationSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

class PosixTerminationSignals final : public TerminationSignals
{
public:
    explicit PosixTerminationSignals(int readEnd)
        : m_readEnd(readEnd)
        , m_notifier(readEnd, QSocketNotifier::Read)
    {
        // A request an earlier holder left unread was meant for that holder.
        drain(m_readEnd);
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            drain(m_readEnd);
            emit terminationRequested();
        });
        handleTerminationSignals(onTerminationSignal);
    }

    ~PosixTerminationSignals() override
    {
        handleTerminationSignals(SIG_DFL);
        signalsHeld.store(false);
    }

private:
    int m_readEnd;
    QSocketNotifier m_notifier;
};

} // namespace

std::unique_ptr<TerminationSignals> TerminationSignals::claim()
{
    const WakeChannel &channel = wakeChannel();
    if (channel.readEnd < 0)
        return nullptr;
    bool held = false;
    if (!signalsHeld.compare_exchange_strong(held, true))
        return nullptr;
    return std::make_unique<PosixTerminationSignals>(channel.readEnd);
}

QString privateDirectoryProblem(const QString &path)
{
    struct stat status
    {
    };
    // lstat: a link is judged as a link, never by what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("not a directory");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("owned by another user");
    if ((status.st_mode & 077) != 0)
        return QStringLiteral("open to other users (mode %1)")
            .arg(status.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
}

QByteArray userTag()
{
    return QByteArray::number(qulonglong(::getuid()));
}

} // namespace zelora
