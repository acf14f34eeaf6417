// One client connection of the demo feed's server, from accept to close, never blocking.
#pragma once

#include "tools/demo_http_server.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace zelora {

class DemoHttpConnection : public QObject
{
    Q_OBJECT

public:
    // Takes over `socket` and deletes itself once the connection is closed.
    DemoHttpConnection(QTcpSocket *socket, const DemoRequestHandler &handler,
                       const DemoServerLimits &limits, QObject *parent);

signals:
    void served(const QByteArray &requestLine, int status);

private:
    void readHead();
    void answer(const QByteArray &head);
    void send(const DemoResponse &response, const QByteArray &requestLine);
    void timedOut();

    QTcpSocket *m_socket;
    const DemoRequestHandler &m_handler;
    DemoServerLimits m_limits;
    QByteArray m_head;
    QTimer m_timer;
    bool m_isAnswered = false;
};

} // namespace zelora
