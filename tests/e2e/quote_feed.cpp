/*
 * Runs a loopback HTTP server that collects each connection's request head, logs it with its
 * arrival time, and answers according to its request line. Requests starting "GET /altin/" get the
 * reply chosen by setReply, and any other request gets a small 200. A quote socket can be parked
 * in one of two lists: m_gated while the gate is closed, or m_held under Hold. openGate and
 * releaseHeld empty these lists. Sockets are children of the feed and are deleted once they
 * disconnect, so parked sockets are kept as QPointers, which become null if the client hangs up
 * first.
 */
#include "quote_feed.h"

#include "x_session.h"

#include <memory>
#include <utility>

namespace {

QByteArray okReply(const QByteArray &body)
{
    // Content-Length is taken from the body, so a 6-byte "GIF89a" body gives "Content-Length: 6";
    // the socket is then disconnected after the write.
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The length 9 matches the 9-byte "Not Found" body.
const QByteArray kNotFoundReply = "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found";

} // namespace

QuoteFeed::QuoteFeed()
{
    connect(&m_server, &QTcpServer::newConnection, this, &QuoteFeed::accept);
    // No port is given, so the system picks a free one; it is kept in m_port so that comeBack can
    // listen on the same port again.
    m_server.listen(QHostAddress::LocalHost);
    m_port = m_server.serverPort();
}

QString QuoteFeed::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void QuoteFeed::goDown()
{
    m_server.close();
}

bool QuoteFeed::comeBack()
{
    // Returns listen's result, which is false if the port cannot be bound again.
    return m_server.listen(QHostAddress::LocalHost, m_port);
}

QList<QuoteFeed::Request> QuoteFeed::quoteRequests() const
{
    QList<Request> quotes;
    for (const Request &request : m_requests) {
        if (request.line.startsWith("GET /altin/"))
            quotes.append(request);
    }
    return quotes;
}

void QuoteFeed::releaseHeld()
{
    // A null QPointer means the client already disconnected and the socket was deleted. Held
    // sockets get m_page whatever m_reply is now.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_held)) {
        if (socket) {
            socket->write(okReply(m_page));
            socket->disconnectFromHost();
        }
    }
    m_held.clear();
}

void QuoteFeed::openGate()
{
    m_gateClosed = false;
    // m_gated is emptied before any reply is sent, so a Hold reply moves these sockets into m_held
    // and never back into m_gated.
    const QList<QPointer<QTcpSocket>> gated = std::exchange(m_gated, {});
    for (const QPointer<QTcpSocket> &socket : gated) {
        if (socket)
            replyToQuote(socket);
    }
}

void QuoteFeed::accept()
{
    // Takes every pending connection that one newConnection signal reports.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // The connections own the buffer, so it goes with the socket however that ends.
        auto head = std::make_shared<QByteArray>();
        // The head accumulates across reads until the blank line that ends it; anything after that
        // is ignored. The buffer is cleared afterwards, so a second request on the same connection
        // starts fresh.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            head->append(socket->readAll());
            if (head->contains("\r\n\r\n")) {
                answer(socket, *head);
                head->clear();
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void QuoteFeed::answer(QTcpSocket *socket, const QByteArray &head)
{
    const QByteArray line = head.left(head.indexOf("\r\n"));
    // The request is logged before the gate or Hold decides its fate, so parked requests still
    // count.
    m_requests.append({line, head, monotonicMs()});
    if (!line.startsWith("GET /altin/")) {
        socket->write(okReply("GIF89a"));
        socket->disconnectFromHost();
        return;
    }
    if (m_gateClosed) {
        m_gated.append(socket);
        return;
    }
    replyToQuote(socket);
}

void QuoteFeed::replyToQuote(QTcpSocket *socket)
{
    // m_reply is read when the answer is sent, not when the request arrived, so gated requests get
    // the reply that is current when the gate opens.
    switch (m_reply) {
    case Reply::Page:
        socket->write(okReply(m_page));
        break;
    case Reply::NotFound:
        socket->write(kNotFoundReply);
        break;
    case Reply::PageWithoutMarker:
        socket->write(okReply("<html><body>Piyasalar kapalı</body></html>"));
        break;
    case Reply::Hold:
        // With Hold, nothing is written and the socket stays open until releaseHeld.
        m_held.append(socket);
        return;
    }
    socket->disconnectFromHost();
}
