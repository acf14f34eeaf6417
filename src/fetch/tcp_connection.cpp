#include "fetch/tcp_connection.h"

#include "fetch/system_socket.h"

#include <QSslSocket>

namespace zelora {

std::unique_ptr<QTcpSocket> openConnection(const QHostAddress &address, quint16 port,
                                           const std::atomic<bool> &cancelled,
                                           QDeadlineTimer deadline, SocketKind kind)
{
    // QTcpSocket can only wait for a connection in one piece, and gives it up when a shorter
    // wait ends; so the socket connects with the system's calls, where the wait can be cut into
    // slices, and is handed over once connected.
    const qintptr descriptor = connectSystemSocket(address, port, cancelled, deadline);
    if (descriptor == kNoSocket)
        return nullptr;
    std::unique_ptr<QTcpSocket> socket;
    if (kind == SocketKind::Tls)
        socket = std::make_unique<QSslSocket>();
    else
        socket = std::make_unique<QTcpSocket>();
    if (!socket->setSocketDescriptor(descriptor)) {
        closeSystemSocket(descriptor);
        return nullptr;
    }
    return socket;
}

} // namespace zelora
