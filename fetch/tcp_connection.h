// Opening the connection of one request: the one place that makes a request's socket.
#pragma once

#include <QHostAddress>
#include <QTcpSocket>

#include <atomic>
#include <memory>

namespace zelora {

// A socket connected to the address, or null when connecting failed or `cancelled` was set
// meanwhile. Connecting has no time limit of its own beyond the system's, but a cancel ends the
// wait at once.
std::unique_ptr<QTcpSocket> openConnection(const QHostAddress &address, quint16 port,
                                           const std::atomic<bool> &cancelled);

} // namespace zelora
