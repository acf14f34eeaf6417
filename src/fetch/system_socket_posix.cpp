/*
 * Connects a TCP socket on POSIX. toSockaddr builds the peer address, and connectSystemSocket
 * opens a non-blocking socket and starts the connect. finishConnect then polls in slices, checking
 * the cancel flag and the deadline between slices. On any failure the descriptor is closed before
 * kNoSocket is returned.
 */
#include "fetch/system_socket.h"

#include "fetch/cancel_poll.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelora {

namespace {

socklen_t toSockaddr(const QHostAddress &address, quint16 port, sockaddr_storage &out)
{
    // Zeroing leaves fields that are not set, such as sin6_flowinfo, at zero.
    out = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto &in = reinterpret_cast<sockaddr_in &>(out);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        in.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof(sockaddr_in);
    }
    auto &in6 = reinterpret_cast<sockaddr_in6 &>(out);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&in6.sin6_addr, bytes.c, sizeof bytes.c);
    const QString scope = address.scopeId();
    // A scope is either numeric ("2") or an interface name ("eth0"); an unknown name makes
    // if_nametoindex return 0, leaving no scope.
    if (!scope.isEmpty()) {
        bool numeric = false;
        in6.sin6_scope_id = scope.toUInt(&numeric);
        if (!numeric)
            in6.sin6_scope_id = ::if_nametoindex(scope.toLocal8Bit().constData());
    }
    return sizeof(sockaddr_in6);
}

// Waits for a non-blocking connect to finish; false when it failed, was cancelled or took too long.
bool finishConnect(int fd, const std::atomic<bool> &cancelled, QDeadlineTimer deadline)
{
    for (;;) {
        // Checked before every poll, so a cancel is noticed within one kCancelPollInterval.
        if (cancelled.load(std::memory_order_relaxed) || deadline.hasExpired())
            return false;
        pollfd entry {fd, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, int(kCancelPollInterval.count()));
        // EINTR only retries the wait; a timeout (ready == 0) loops as well.
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0)
            break;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Writability only means the connect ended; SO_ERROR tells whether it succeeded, for example
    // ECONNREFUSED.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

} // namespace

qintptr connectSystemSocket(const QHostAddress &address, quint16 port,
                            const std::atomic<bool> &cancelled, QDeadlineTimer deadline)
{
    sockaddr_storage peer;
    const socklen_t peerLength = toSockaddr(address, port, peer);
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoSocket;
    // An immediate success still goes through finishConnect, whose poll then returns at once.
    const bool started = ::connect(fd, reinterpret_cast<const sockaddr *>(&peer), peerLength) == 0
        || errno == EINPROGRESS;
    if (!started || !finishConnect(fd, cancelled, deadline)) {
        ::close(fd);
        return kNoSocket;
    }
    return fd;
}

void closeSystemSocket(qintptr descriptor)
{
    ::close(int(descriptor));
}

} // namespace zelora
