#include "tools/demo_http_connection.h"

#include <QTcpSocket>

namespace zelora {
namespace {

QByteArray firstLine(const QByteArray &head)
{
    return head.left(head.indexOf('\n')).trimmed();
}

DemoResponse badRequest()
{
    return {400, "text/html; charset=utf-8", "<!DOCTYPE html>\n<h1>400 Bad Request</h1>\n", {}};
}

} // namespace

DemoHttpConnection::DemoHttpConnection(QTcpSocket *socket, const DemoRequestHandler &handler,
                                       const DemoServerLimits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(handler)
    , m_limits(limits)
{
    m_socket->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DemoHttpConnection::timedOut);
    connect(m_socket, &QTcpSocket::readyRead, this, &DemoHttpConnection::readHead);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_timer.start(m_limits.connectionTimeout);
    readHead(); // bytes may have arrived before the signal was connected
}

void DemoHttpConnection::readHead()
{
    if (m_isAnswered) {
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    // Read no more than one byte past the limit: enough to tell that the head is too long.
    m_head += m_socket->read(m_limits.maxHeadBytes + 1 - m_head.size());
    const qsizetype length = requestHeadLength(m_head);
    if (length >= 0 && length <= m_limits.maxHeadBytes)
        answer(m_head.first(length));
    else if (m_head.size() > m_limits.maxHeadBytes)
        send(badRequest(), {});
}

void DemoHttpConnection::answer(const QByteArray &head)
{
    const std::optional<DemoRequest> request = parseRequestHead(head);
    send(request ? m_handler(*request) : badRequest(), firstLine(head));
}

void DemoHttpConnection::send(const DemoResponse &response, const QByteArray &requestLine)
{
    m_isAnswered = true;
    m_head = QByteArray();
    m_socket->write(response.toBytes());
    emit served(requestLine, response.status);
    // The client now gets the same time again to take the answer before the connection is cut.
    m_timer.start(m_limits.connectionTimeout);
    m_socket->skip(m_socket->bytesAvailable());
    m_socket->disconnectFromHost();
}

void DemoHttpConnection::timedOut()
{
    m_socket->abort();
    deleteLater();
}

} // namespace zelora
