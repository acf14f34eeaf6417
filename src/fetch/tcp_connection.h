// Opening the connection of one request: the one place that makes a request's socket.
#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <atomic>
#include <memory>

namespace zelora {

enum class SocketKind { Plain, Tls };

// A socket connected to the address, or null when connecting failed, `cancelled` was set
// meanwhile or `deadline` passed first; the system's own limit applies as well, and a cancel ends
// the wait at once. For SocketKind::Tls it is a QSslSocket whose handshake has not begun.
std::unique_ptr<QTcpSocket> openConnection(const QHostAddress &address, quint16 port,
                                           const std::atomic<bool> &cancelled,
                                           QDeadlineTimer deadline, SocketKind kind);

} // namespace zelora
