/*
 * Makes a loopback listener that never accepts, and fills its backlog at once with its own
 * connection so that later connects to its port get no answer. isStalled() is true only when that
 * filling connection went through; after an earlier failure the port can still be 0.
 */
#include "tests/support/stalled_listener.h"

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelora::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    return address;
}

} // namespace

StalledListener::StalledListener()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // A backlog of 0 leaves room for one connection that is never accepted; ours takes it.
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listenFd, 0) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (filler < 0)
        return;
    // This connect completes into the backlog slot and is never accepted; its descriptor stays
    // open for the object's life.
    if (::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(filler);
        return;
    }
    m_fillerFd = filler;
}

StalledListener::~StalledListener()
{
    if (m_fillerFd >= 0)
        ::close(m_fillerFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

QString StalledListener::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace zelora::test
