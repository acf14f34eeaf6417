// A TLS server on loopback for tests. It completes the handshake with the certificate it is given,
// then relays the plain bytes both ways to a plain server on loopback, so that every reply the
// scripted server can play is also heard inside TLS, and its record of requests shows the bytes
// the client sent inside TLS.
#pragma once

#include "tests/tls/test_authority.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

#include <atomic>
#include <thread>
#include <vector>

namespace zelora::test {

class TlsFront
{
public:
    TlsFront(const CertificateFiles &files, int backendPort);
    // Stops accepting, ends every relay and joins its thread.
    ~TlsFront();
    TlsFront(const TlsFront &) = delete;
    TlsFront &operator=(const TlsFront &) = delete;

    bool isListening() const
    {
        return m_listenFd >= 0 && !m_certificate.isNull() && !m_key.isNull();
    }
    int port() const { return m_port; }
    // Connections whose handshake completed: zero when the client refused the certificate.
    int handshakes() const { return m_handshakes.load(); }

private:
    void acceptLoop();
    void serve(int fd);
    void relay(QSslSocket &client, QTcpSocket &backend);

    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_backendPort;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping {false};
    std::atomic<int> m_handshakes {0};
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace zelora::test
