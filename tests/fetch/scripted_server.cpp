#include "scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zelora::test {

using namespace std::chrono_literals;

namespace {

// Upper bound on a Hold step, so a connection thread still ends after 30 seconds if a test never
// calls release.
constexpr auto kHoldCap = 30s;
// Bounds the read of a request head, so a client that never finishes its head cannot block serve
// indefinitely.
constexpr auto kRequestReadCap = 5s;

// Returns poll's result: positive when fd is readable, 0 on timeout, negative on error. Callers
// pass short timeouts so their loops can recheck flags and deadlines.
int pollOne(int fd, std::chrono::milliseconds timeout)
{
    pollfd entry {fd, POLLIN, 0};
    return ::poll(&entry, 1, int(timeout.count()));
}

} // namespace

ReplyStep send(std::string bytes)
{
    return {ReplyStep::Kind::Send, std::move(bytes), 0ms};
}

ReplyStep pause(std::chrono::milliseconds duration)
{
    return {ReplyStep::Kind::Pause, {}, duration};
}

ReplyStep hold()
{
    return {ReplyStep::Kind::Hold, {}, 0ms};
}

ReplyStep reset()
{
    return {ReplyStep::Kind::Reset, {}, 0ms};
}

Reply trickle(const std::string &bytes, int pieces, std::chrono::milliseconds gap)
{
    Reply steps;
    // Chunk size is the ceiling of size over pieces: 5000 bytes in 50 pieces gives 100-byte
    // chunks, with a pause before every chunk but the first. An empty string yields no steps.
    const std::size_t size = (bytes.size() + std::size_t(pieces) - 1) / std::size_t(pieces);
    for (std::size_t offset = 0; offset < bytes.size(); offset += size) {
        if (offset > 0)
            steps.push_back(pause(gap));
        steps.push_back(send(bytes.substr(offset, size)));
    }
    return steps;
}

ScriptedServer::ScriptedServer(Reply reply, Family family)
    : m_reply(std::move(reply))
    , m_family(family)
{
    const int domain = family == Family::IPv4 ? AF_INET : AF_INET6;
    m_listenFd = ::socket(domain, SOCK_STREAM, 0);
    if (m_listenFd < 0)
        return;
    // Zeroed storage leaves the port at 0, so the kernel picks a free one. getsockname then writes
    // the bound address back into the same storage.
    sockaddr_storage storage {};
    socklen_t length = 0;
    if (family == Family::IPv4) {
        auto *address = reinterpret_cast<sockaddr_in *>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    } else {
        auto *address = reinterpret_cast<sockaddr_in6 *>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    }
    auto *generic = reinterpret_cast<sockaddr *>(&storage);
    // On any failure the socket is closed and m_listenFd stays -1, which isListening reports. No
    // acceptor is started, so the destructor has nothing to join.
    if (::bind(m_listenFd, generic, length) != 0 || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, generic, &length) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    m_port = ntohs(family == Family::IPv4 ? reinterpret_cast<sockaddr_in *>(&storage)->sin_port
                                         : reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
    // Started last, so acceptLoop only ever polls a bound, listening socket.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so a waiter between its predicate check and its wait cannot miss the
        // notify that follows.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (auto &connection : m_connections)
        connection.join();
    // The listening socket is closed only after the acceptor, which polls it, has been joined.
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

QString ScriptedServer::hostPort() const
{
    const QString host
        = m_family == Family::IPv4 ? QStringLiteral("127.0.0.1") : QStringLiteral("[::1]");
    return host + QLatin1Char(':') + QString::number(m_port);
}

void ScriptedServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

int ScriptedServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    // Counts accepted connections: a slot is added at accept time, before that connection's head
    // has been read.
    return int(m_requests.size());
}

std::vector<std::string> ScriptedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool ScriptedServer::waitForConnections(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return int(m_requests.size()) >= count; });
}

void ScriptedServer::acceptLoop()
{
    // Only the acceptor adds to m_connections, and the destructor joins the acceptor first.
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        if (pollOne(m_listenFd, 20ms) <= 0)
            continue;
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        // The slot is reserved under the lock before the thread starts, so requests() keeps accept
        // order. The entry stays empty until serve fills it.
        std::size_t index = 0;
        {
            std::lock_guard lock(m_mutex);
            index = m_requests.size();
            m_requests.emplace_back();
        }
        m_changed.notify_all();
        // The connection thread owns fd from here and closes it.
        m_connections.emplace_back([this, fd, index] { serve(fd, index); });
    }
}

void ScriptedServer::serve(int fd, std::size_t index)
{
    // Read the request head: everything up to the empty line that ends it.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + kRequestReadCap;
    // Stops at the blank line, at the deadline, or when the peer closes or errors. Whatever was
    // read, even a partial head or bytes past the blank line, is stored.
    while (request.find("\r\n\r\n") == std::string::npos
           && std::chrono::steady_clock::now() < deadline) {
        if (pollOne(fd, 20ms) <= 0)
            continue;
        char buffer[4096];
        const auto got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, std::size_t(got));
    }
    {
        std::lock_guard lock(m_mutex);
        m_requests[index] = request;
    }
    bool closed = false;
    for (const auto &step : m_reply) {
        if (step.kind == ReplyStep::Kind::Reset) {
            // Linger on with a zero timeout makes close send a reset instead of an orderly
            // shutdown. Steps after a Reset never run.
            const linger abortive {1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            ::close(fd);
            closed = true;
            break;
        }
        runStep(fd, step);
    }
    if (!closed)
        ::close(fd);
}

void ScriptedServer::runStep(int fd, const ReplyStep &step)
{
    switch (step.kind) {
    case ReplyStep::Kind::Send: {
        std::size_t sent = 0;
        while (sent < step.bytes.size()) {
            const auto done
                = ::send(fd, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. On failure the rest of this
            // step is dropped, but later steps still run.
            if (done <= 0)
                return;
            sent += std::size_t(done);
        }
        break;
    }
    case ReplyStep::Kind::Pause:
        sleepUnlessStopping(step.pause);
        break;
    case ReplyStep::Kind::Hold: {
        std::unique_lock lock(m_mutex);
        // Ends on release, on destruction, or after kHoldCap. m_released is never cleared, so once
        // released, later holds pass at once.
        m_changed.wait_for(lock, kHoldCap, [&] { return m_released || m_stopping; });
        break;
    }
    // Reset is handled in serve before runStep is reached.
    case ReplyStep::Kind::Reset:
        break;
    }
}

bool ScriptedServer::sleepUnlessStopping(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // True if the full duration passed, false if stopping cut it short.
    return !m_changed.wait_for(lock, duration, [&] { return m_stopping; });
}

} // namespace zelora::test
