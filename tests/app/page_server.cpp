/*
 * Serves canned HTTP replies to tests over the loopback interface. The constructor listens on a
 * port the system picks, and `host` reports it. `accept` buffers each connection's bytes until a
 * blank line ends the headers. `answer` then records the request line, sends the reply registered
 * for the longest-matching prefix (or a 404) and closes. `servePage` wraps a body in a 200 reply
 * through `serveRaw`. `requestCount` counts the recorded `GET` lines by path prefix.
 */
#include "page_server.h"

#include <QTcpSocket>

PageServer::PageServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
}

QString PageServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void PageServer::servePage(const QByteArray &pathPrefix, const QByteArray &body)
{
    serveRaw(pathPrefix,
             "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

void PageServer::serveRaw(const QByteArray &pathPrefix, const QByteArray &reply)
{
    m_replies.insert(pathPrefix, reply);
}

int PageServer::requestCount(const QByteArray &pathPrefix) const
{
    int count = 0;
    for (const QByteArray &line : m_requestLines)
        count += line.startsWith("GET " + pathPrefix) ? 1 : 0;
    return count;
}

void PageServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *request = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // Only the headers are awaited; any request body is never read before answering.
            if (request->contains("\r\n\r\n")) {
                answer(socket, *request);
                request->clear();
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            // The heap buffer is shared by both lambdas and lives until the client disconnects.
            delete request;
            socket->deleteLater();
        });
    }
}

void PageServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    const QByteArray line = request.left(request.indexOf("\r\n"));
    m_requestLines.append(line);
    // Drops the four bytes `"GET "`, so the target starts at the path.
    const QByteArray target = line.mid(4);
    QByteArray reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    // If several prefixes match, the reply kept is the one the hash visits last; with no match the
    // empty 404 stays.
    for (auto it = m_replies.cbegin(); it != m_replies.cend(); ++it) {
        if (target.startsWith(it.key()))
            reply = it.value();
    }
    socket->write(reply);
    socket->disconnectFromHost();
}
