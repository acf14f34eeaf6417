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

constexpr auto holdCap = 30s;
constexpr auto requestReadCap = 5s;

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
    const std::size_t size = (bytes.size() + std::size_t(pieces) - 1) / std::size_t(pieces);
    for (std::size_t offset = 0; offset < bytes.size(); offset += size) {
        if (offset > 0)
            steps.push_back(pause(gap));
        steps.push_back(send(bytes.substr(offset, size)));
    }
    return steps;
}

ScriptedServer::ScriptedServer(Reply reply, Family family)
    : reply_(std::move(reply))
    , family_(family)
{
    const int domain = family == Family::IPv4 ? AF_INET : AF_INET6;
    listenFd_ = ::socket(domain, SOCK_STREAM, 0);
    if (listenFd_ < 0)
        return;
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
    if (::bind(listenFd_, generic, length) != 0 || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, generic, &length) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(family == Family::IPv4 ? reinterpret_cast<sockaddr_in *>(&storage)->sin_port
                                         : reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (acceptor_.joinable())
        acceptor_.join();
    for (auto &connection : connections_)
        connection.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

QString ScriptedServer::hostPort() const
{
    const QString host
        = family_ == Family::IPv4 ? QStringLiteral("127.0.0.1") : QStringLiteral("[::1]");
    return host + QLatin1Char(':') + QString::number(port_);
}

void ScriptedServer::release()
{
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

int ScriptedServer::connectionCount() const
{
    std::lock_guard lock(mutex_);
    return int(requests_.size());
}

std::vector<std::string> ScriptedServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedServer::waitForConnections(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return int(requests_.size()) >= count; });
}

void ScriptedServer::acceptLoop()
{
    // Only the acceptor adds to connections_, and the destructor joins the acceptor first.
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        if (pollOne(listenFd_, 20ms) <= 0)
            continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::size_t index = 0;
        {
            std::lock_guard lock(mutex_);
            index = requests_.size();
            requests_.emplace_back();
        }
        changed_.notify_all();
        connections_.emplace_back([this, fd, index] { serve(fd, index); });
    }
}

void ScriptedServer::serve(int fd, std::size_t index)
{
    // Read the request head: everything up to the empty line that ends it.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + requestReadCap;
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
        std::lock_guard lock(mutex_);
        requests_[index] = request;
    }
    bool closed = false;
    for (const auto &step : reply_) {
        if (step.kind == ReplyStep::Kind::Reset) {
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
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, holdCap, [&] { return released_ || stopping_; });
        break;
    }
    case ReplyStep::Kind::Reset:
        break;
    }
}

bool ScriptedServer::sleepUnlessStopping(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, duration, [&] { return stopping_; });
}

} // namespace zelora::test
