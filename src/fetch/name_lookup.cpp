#include "fetch/name_lookup.h"

#include "fetch/cancel_poll.h"

#include <QUrl>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

namespace zelora {

namespace {

// Shared by the waiting request and the lookup thread; whichever ends last frees it.
struct Lookup
{
    std::mutex mutex;
    std::condition_variable finished;
    bool isFinished = false;
    std::optional<sockaddr_storage> ipv4;
    std::optional<sockaddr_storage> ipv6;
};

// Runs on a detached thread. The system may block here for minutes and nothing can interrupt
// it, so it touches nothing but the C library and the Lookup it co-owns: no Qt object, no
// static of ours. When the process ends meanwhile, exit() neither unmaps the library it is in
// nor frees its Lookup, and the kernel then ends the thread with the process; so neither a
// close nor an exit ever waits for a lookup.
void resolve(const std::shared_ptr<Lookup> &lookup, const std::string &name)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    std::optional<sockaddr_storage> ipv4;
    std::optional<sockaddr_storage> ipv6;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
        for (const addrinfo *entry = found; entry; entry = entry->ai_next) {
            auto &slot = entry->ai_family == AF_INET ? ipv4 : ipv6;
            if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) || slot)
                continue;
            sockaddr_storage address {};
            std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
            slot = address;
        }
        ::freeaddrinfo(found);
    }
    {
        std::lock_guard lock(lookup->mutex);
        lookup->ipv4 = ipv4;
        lookup->ipv6 = ipv6;
        lookup->isFinished = true;
    }
    lookup->finished.notify_all();
}

} // namespace

QHostAddress lookUpHost(const QString &host, const std::atomic<bool> &cancelled,
                        QDeadlineTimer deadline)
{
    if (host.isEmpty())
        return {};
    QHostAddress literal;
    if (literal.setAddress(host))
        return literal;
    const QByteArray name = QUrl::toAce(host);
    if (name.isEmpty())
        return {};

    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread(resolve, lookup, name.toStdString()).detach();
    } catch (const std::system_error &) {
        return {}; // no thread to be had: as good as an unknown name
    }
    std::unique_lock lock(lookup->mutex);
    while (!lookup->isFinished) {
        if (cancelled.load(std::memory_order_relaxed) || deadline.hasExpired())
            return {};
        lookup->finished.wait_for(lock, kCancelPollInterval);
    }
    const auto &best = lookup->ipv4 ? lookup->ipv4 : lookup->ipv6;
    return best ? QHostAddress(reinterpret_cast<const sockaddr *>(&*best)) : QHostAddress();
}

} // namespace zelora
