/*
 * Runs a loopback TCP listener whose acceptor thread gives each accepted connection its own
 * thread. Each connection thread reads one request head, records it in the request log, and then
 * plays the reply steps chosen for its target. The free functions build those step lists. All
 * shared state (listening socket, routes, log, release flags, stop flag) sits under one mutex, and
 * one condition variable wakes waiters, holds and pauses whenever any of it changes. The
 * destructor sets the stop flag and then joins the acceptor and every connection thread, so the
 * reply steps either wait on that flag or look at it between short slices.
 */
#include "tests/support/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zelora::test {

using namespace std::chrono_literals;

namespace {

// A hold ends on its own after this long, and the reply goes on with its next step.
constexpr auto kHoldCap = 30s;
// A client gets this long to send its whole request head; after that the reply is chosen from
// whatever arrived.
constexpr auto kRequestReadCap = 5s;
// How often blocked loops look whether the server is stopping.
constexpr auto kSlice = 20ms;

// Returns poll's result for one descriptor: above 0 means ready, 0 means timed out, below 0 means
// error.
int pollOne(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd entry {fd, events, 0};
    return ::poll(&entry, 1, int(timeout.count()));
}

// Takes the text between the first space and the next space or line end, so "GET /a?b
// HTTP/1.0\r\n" gives "/a?b". With no space it returns empty; with no second delimiter it returns
// the rest of the text.
std::string targetOf(const std::string &request)
{
    const auto firstSpace = request.find(' ');
    if (firstSpace == std::string::npos)
        return {};
    const auto secondSpace = request.find_first_of(" \r\n", firstSpace + 1);
    return request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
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

ReplyStep endless(std::string bytes, std::chrono::milliseconds gap)
{
    return {ReplyStep::Kind::Endless, std::move(bytes), gap};
}

Reply trickleBy(const std::string &bytes, std::size_t pieceSize, std::chrono::milliseconds gap)
{
    Reply steps;
    // A piece size of 0 would never advance the offset, so it is raised to 1.
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    for (std::size_t offset = 0; offset < bytes.size(); offset += pieceSize) {
        // Pauses go only between pieces: 7 bytes by 3 gives send(3), pause, send(3), pause,
        // send(1).
        if (offset > 0)
            steps.push_back(pause(gap));
        steps.push_back(send(bytes.substr(offset, pieceSize)));
    }
    return steps;
}

Reply trickle(const std::string &bytes, int pieces, std::chrono::milliseconds gap)
{
    // Rounds the piece size up so there are at most `pieces` sends: 10 bytes in 3 pieces uses size
    // (10+2)/3 = 4, sending 4, 4 and 2.
    return trickleBy(bytes, (bytes.size() + std::size_t(pieces) - 1) / std::size_t(pieces), gap);
}

std::string okReply(const std::string &body, const std::string &contentType)
{
    // Content-Length is counted from the body, so the client can find the end of the reply without
    // waiting for the close.
    return "HTTP/1.0 200 OK\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string okHeadUntilClose(const std::string &contentType)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: " + contentType + "\r\n\r\n";
}

std::string notFoundReply()
{
    return "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found";
}

ScriptedServer::ScriptedServer(Reply reply, Family family, int port)
    : m_reply(std::move(reply))
    , m_family(family)
{
    // The acceptor starts only when the socket opened; otherwise isListening() is false and
    // listenAgain() may start it later.
    if (openListener(port))
        m_acceptor = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer()
{
    {
        std::lock_guard lock(m_mutex);
        // Holds, pauses and sends all look at this flag and end, which lets the joins below
        // finish.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (auto &connection : m_connections)
        connection.join();
    // Closed last, when no thread is left to poll it.
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

bool ScriptedServer::openListener(int port)
{
    const bool v4 = m_family == Family::IPv4;
    // Close-on-exec: a program the test starts must not keep the port open once the server is down.
    const int fd = ::socket(v4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    // Coming back on the same port must not wait for the old connections' TIME_WAIT.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage storage {};
    socklen_t length = 0;
    // For IPv6 the socket is made IPv6-only, so it can bind the same port number as an IPv4 server
    // on 127.0.0.1.
    if (v4) {
        auto *address = reinterpret_cast<sockaddr_in *>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address->sin_port = htons(uint16_t(port));
        length = sizeof(sockaddr_in);
    } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        auto *address = reinterpret_cast<sockaddr_in6 *>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        address->sin6_port = htons(uint16_t(port));
        length = sizeof(sockaddr_in6);
    }
    auto *generic = reinterpret_cast<sockaddr *>(&storage);
    // getsockname reads back the bound address, which gives the port the system chose when `port`
    // is 0.
    if (::bind(fd, generic, length) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, generic, &length) != 0) {
        ::close(fd);
        return false;
    }
    m_port = ntohs(v4 ? reinterpret_cast<sockaddr_in *>(&storage)->sin_port
                      : reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
    // Set under the lock because the acceptor thread reads it.
    std::lock_guard lock(m_mutex);
    m_listenFd = fd;
    return true;
}

void ScriptedServer::route(const std::string &pathPrefix, Reply reply)
{
    std::lock_guard lock(m_mutex);
    // Connections already past their head keep the copy of the reply they took.
    m_routes[pathPrefix] = std::move(reply);
}

bool ScriptedServer::isListening() const
{
    std::lock_guard lock(m_mutex);
    return m_listenFd >= 0;
}

QString ScriptedServer::hostPort() const
{
    // The IPv6 literal is bracketed so the port can follow it.
    const QString host
        = m_family == Family::IPv4 ? QStringLiteral("127.0.0.1") : QStringLiteral("[::1]");
    return host + QLatin1Char(':') + QString::number(m_port);
}

void ScriptedServer::stopListening()
{
    std::lock_guard lock(m_mutex);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
}

bool ScriptedServer::listenAgain()
{
    if (isListening())
        return true;
    // Reopens on the port the first open got, so clients keep the same address.
    if (!openListener(m_port))
        return false;
    // The acceptor keeps running while the socket is down, waiting in slices, so a new thread is
    // needed only when the constructor never started one.
    if (!m_acceptor.joinable())
        m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void ScriptedServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        // Sticky: holds that begin later also end at once.
        m_released = true;
    }
    m_changed.notify_all();
}

void ScriptedServer::releaseHeld()
{
    {
        std::lock_guard lock(m_mutex);
        // Bumping the round frees only holds whose connection took an older round when its head
        // was read.
        ++m_releaseRound;
    }
    m_changed.notify_all();
}

int ScriptedServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    // Counts log slots, which are made at accept time, so a connection counts before its head is
    // read.
    return int(m_requests.size());
}

std::vector<std::string> ScriptedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> bytes;
    for (const Request &request : m_requests)
        bytes.push_back(request.bytes);
    return bytes;
}

std::vector<ScriptedServer::Request> ScriptedServer::requestLog() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int ScriptedServer::requestCount(const std::string &pathPrefix) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_requests.begin(), m_requests.end(), [&](const Request &request) {
        // rfind at position 0 is a starts-with test.
        return request.target.rfind(pathPrefix, 0) == 0;
    }));
}

bool ScriptedServer::waitForConnections(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return int(m_requests.size()) >= count; });
}

bool ScriptedServer::waitForRequests(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // m_headsRead also counts connections whose head never completed, because serve() raises it
    // whenever its read loop ends.
    return m_changed.wait_for(lock, timeout, [&] { return m_headsRead >= count; });
}

void ScriptedServer::acceptLoop()
{
    // Only the acceptor adds to m_connections, and the destructor joins the acceptor first. The
    // listening socket is used under the lock, so stopListening() never closes it mid-poll.
    for (;;) {
        int fd = -1;
        {
            std::unique_lock lock(m_mutex);
            if (m_stopping)
                return;
            if (m_listenFd < 0) {
                // While not listening, it waits a slice and looks again; the wait also wakes on
                // the stop flag.
                m_changed.wait_for(lock, kSlice);
                continue;
            }
            // A short poll while holding the lock: the other calls wait at most this long.
            if (pollOne(m_listenFd, POLLIN, 0ms) > 0)
                fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (fd < 0) {
            std::unique_lock lock(m_mutex);
            // Nothing was accepted: the wait drops the lock for a moment so other calls get in.
            m_changed.wait_for(lock, 5ms);
            continue;
        }
        std::size_t index = 0;
        {
            std::lock_guard lock(m_mutex);
            // The slot index is fixed before the thread starts, so serve() fills its own entry
            // even after later connections push more.
            index = m_requests.size();
            // Starts with empty bytes and target plus the accept time; serve() fills in the rest.
            m_requests.push_back({{}, {}, std::chrono::steady_clock::now()});
        }
        m_changed.notify_all();
        m_connections.emplace_back([this, fd, index] { serve(fd, index); });
    }
}

void ScriptedServer::serve(int fd, std::size_t index)
{
    // Read the request head: everything up to the empty line that ends it.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + kRequestReadCap;
    while (request.find("\r\n\r\n") == std::string::npos
           && std::chrono::steady_clock::now() < deadline) {
        // A quiet slice just loops back to the deadline check.
        if (pollOne(fd, POLLIN, kSlice) <= 0)
            continue;
        char buffer[4096];
        const auto got = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the client closed and below 0 means an error; either way the head is taken as it
        // stands.
        if (got <= 0)
            break;
        request.append(buffer, std::size_t(got));
    }
    const std::string target = targetOf(request);
    int round = 0;
    {
        std::lock_guard lock(m_mutex);
        m_requests[index].bytes = request;
        m_requests[index].target = target;
        ++m_headsRead;
        // Taken with the request, so a releaseHeld() that follows a look at the log frees it.
        round = m_releaseRound;
    }
    m_changed.notify_all();
    // replyFor() returns a copy, so the steps run without the lock and a later route() does not
    // change them.
    for (const auto &step : replyFor(target)) {
        if (step.kind == ReplyStep::Kind::Reset) {
            // Lingering on with a zero timeout makes the close below drop unsent data and send a
            // reset instead of a normal close.
            const linger abortive {1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            break;
        }
        // A false step ends the reply; the socket is still closed below.
        if (!runStep(fd, step, round))
            break;
    }
    ::close(fd);
}

Reply ScriptedServer::replyFor(const std::string &target) const
{
    std::lock_guard lock(m_mutex);
    // Starts from the default reply. A matching prefix at least as long as the best so far takes
    // over, so the longest prefix wins, and a route for the empty prefix replaces the default.
    const Reply *reply = &m_reply;
    std::size_t matched = 0;
    for (const auto &[prefix, routed] : m_routes) {
        if (target.rfind(prefix, 0) == 0 && prefix.size() >= matched) {
            reply = &routed;
            matched = prefix.size();
        }
    }
    return *reply;
}

bool ScriptedServer::runStep(int fd, const ReplyStep &step, int &round)
{
    switch (step.kind) {
    case ReplyStep::Kind::Send:
        return sendAll(fd, step.bytes);
    case ReplyStep::Kind::Pause:
        return sleepUnlessStopping(step.pause);
    case ReplyStep::Kind::Hold: {
        std::unique_lock lock(m_mutex);
        // Waits up to kHoldCap; the predicate is what ends it early.
        m_changed.wait_for(lock, kHoldCap,
                           [&] { return m_released || m_stopping || m_releaseRound != round; });
        // Taking the current round means a second hold in the same reply waits for yet another
        // releaseHeld().
        round = m_releaseRound;
        // A stop ends the reply; a release or the cap lets it go on.
        return !m_stopping;
    }
    case ReplyStep::Kind::Endless:
        // Loops until a send fails because the client left or the server is stopping, so this step
        // always returns false and the connection closes.
        while (sendAll(fd, step.bytes)) {
            // A gap of 0 sends the copies back to back.
            if (step.pause > 0ms && !sleepUnlessStopping(step.pause))
                return false;
        }
        return false;
    case ReplyStep::Kind::Reset:
        // Handled in serve() before runStep() is reached.
        break;
    }
    return true;
}

bool ScriptedServer::sendAll(int fd, const std::string &bytes)
{
    // A client that stops reading must not keep the destructor waiting: send only what the socket
    // takes now, and look at the stop flag between tries.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
        }
        // Polls in kSlice steps, so a stop is seen at least that often.
        const int ready = pollOne(fd, POLLOUT, kSlice);
        if (ready == 0)
            continue;
        if (ready < 0)
            return false;
        const auto done
            = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full buffer or an interruption is retried after the next poll.
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // A result of 0 or any other error is taken to mean the client is gone.
        if (done <= 0)
            return false;
        sent += std::size_t(done);
    }
    return true;
}

bool ScriptedServer::sleepUnlessStopping(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // The predicate makes wait_for return true when the stop flag is set, so a stop gives false
    // here and a full sleep gives true.
    return !m_changed.wait_for(lock, duration, [&] { return m_stopping; });
}

} // namespace zelora::test
