/*
 * Listens on a TCP address and hands each accepted socket to a DemoHttpConnection that shares this
 * server's handler and limits. Each connection's served signal is forwarded as the server's own.
 */
#include "tools/demo_http_server.h"

#include "tools/demo_http_connection.h"

#include <QTcpSocket>
#include <utility>

namespace zelora {

DemoHttpServer::DemoHttpServer(DemoRequestHandler handler, DemoServerLimits limits, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_limits(limits)
{
    connect(&m_server, &QTcpServer::newConnection, this, &DemoHttpServer::acceptPending);
}

bool DemoHttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void DemoHttpServer::acceptPending()
{
    // One newConnection signal may stand for several queued sockets, so the queue is drained until
    // empty.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The connection keeps a reference to m_handler, so this server must outlive its
        // connections; parenting them to it ensures that.
        auto *connection = new DemoHttpConnection(socket, m_handler, m_limits, this);
        connect(connection, &DemoHttpConnection::served, this, &DemoHttpServer::served);
    }
}

} // namespace zelora
