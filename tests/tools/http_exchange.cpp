/*
 * Runs one HTTP exchange against a loopback port for tests and splits up what came back. exchange
 * connects, writes each chunk with an optional pause, then keeps the event loop turning while it
 * gathers bytes until the server disconnects or the timeout passes. HttpReply then cuts those raw
 * bytes at the first blank line into a status line, headers and a body.
 */
#include "tests/tools/http_exchange.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

namespace zelora::test {
namespace {

// Everything before the first blank line, or all of raw when no blank line has arrived yet.
QByteArray head(const QByteArray &raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    return end < 0 ? raw : raw.first(end);
}

} // namespace

QByteArray HttpReply::statusLine() const
{
    // trimmed drops the trailing "\r" that splitting on '\n' leaves behind.
    return head(raw).split('\n').front().trimmed();
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    // mid(1) skips the status line, so only header lines are searched, and the first match wins.
    for (const QByteArray &line : head(raw).split('\n').mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no name before the colon.
        if (colon > 0 && line.first(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray HttpReply::body() const
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // With no blank line there is no body at all, not even a partial one; the + 4 skips the
    // "\r\n\r\n" itself.
    return end < 0 ? QByteArray() : raw.mid(end + 4);
}

HttpReply exchange(quint16 port, const QList<QByteArray> &chunks, std::chrono::milliseconds gap,
                   std::chrono::milliseconds timeout)
{
    HttpReply reply;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A server that never accepts within 5 seconds gives an empty reply with closedByServer false.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return reply;
    for (const QByteArray &chunk : chunks) {
        socket.write(chunk);
        socket.flush();
        if (gap.count() > 0)
            QTest::qWait(static_cast<int>(gap.count()));
    }
    // qWaitFor keeps events running, so the socket keeps filling while the bytes are collected on
    // each poll.
    reply.closedByServer = QTest::qWaitFor(
        [&] {
            reply.raw += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        static_cast<int>(timeout.count()));
    // Bytes that arrived together with the close are only picked up here.
    reply.raw += socket.readAll();
    return reply;
}

} // namespace zelora::test
