// Loopback HTTP server of the demo feed: one request per connection, answered and closed.
#pragma once

#include "tools/demo_http_message.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <chrono>
#include <functional>

namespace zelora {

struct DemoServerLimits
{
    qsizetype maxHeadBytes = 16 * 1024; // a longer request head gets 400
    // Time a connection gets to send its request head, and again to take the response; then it
    // is cut, so that no client can hold a connection open.
    std::chrono::milliseconds connectionTimeout {10000};
    // After refusing a request the server keeps swallowing what the client still sends for at
    // most this long, so that closing does not reset the connection before the refusal arrives.
    std::chrono::milliseconds lingerTime {1000};
};

using DemoRequestHandler = std::function<DemoResponse(const DemoRequest &)>;

class DemoHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit DemoHttpServer(DemoRequestHandler handler, DemoServerLimits limits = {},
                            QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

signals:
    // One per answered request; the request line is empty for a head that could not be read.
    void served(const QByteArray &requestLine, int status);

private:
    void acceptPending();

    DemoRequestHandler m_handler;
    DemoServerLimits m_limits;
    QTcpServer m_server;
};

} // namespace zelora
