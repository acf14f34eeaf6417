#include "tests/tls/tls_front.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelora::test {

namespace {

// Short slices keep both directions moving and let the destructor end a relay promptly.
constexpr int kSliceMs = 10;
// Generous caps for a busy machine; the client's own limits are what the tests look at.
constexpr int kHandshakeCapMs = 30000;
constexpr int kFlushCapMs = 10000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool flushAll(QAbstractSocket &socket)
{
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kFlushCapMs))
            return false;
    return true;
}

// The client sees a reset where the scripted server reset its connection.
void resetConnection(QAbstractSocket &socket)
{
    const linger abortive {1, 0};
    ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    socket.abort();
}

} // namespace

TlsFront::TlsFront(const CertificateFiles &files, int backendPort)
    : m_certificate(readFile(files.certificate), QSsl::Pem)
    , m_key(readFile(files.key), QSsl::Ec, QSsl::Pem)
    , m_backendPort(backendPort)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

TlsFront::~TlsFront()
{
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (auto &connection : m_connections)
        connection.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

void TlsFront::acceptLoop()
{
    // Only the acceptor adds to m_connections, and the destructor joins the acceptor first.
    while (!m_stopping) {
        pollfd listening {m_listenFd, POLLIN, 0};
        if (::poll(&listening, 1, kSliceMs) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void TlsFront::serve(int fd)
{
    QSslSocket client;
    if (!client.setSocketDescriptor(fd)) {
        ::close(fd);
        return;
    }
    client.setLocalCertificate(m_certificate);
    client.setPrivateKey(m_key);
    client.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    client.startServerEncryption();
    if (!client.waitForEncrypted(kHandshakeCapMs))
        return; // the client refused the certificate, or spoke no TLS
    ++m_handshakes;

    QTcpSocket backend;
    backend.connectToHost(QHostAddress::LocalHost, quint16(m_backendPort));
    if (!backend.waitForConnected(kHandshakeCapMs))
        return;
    relay(client, backend);
}

void TlsFront::relay(QSslSocket &client, QTcpSocket &backend)
{
    while (!m_stopping) {
        if (client.bytesAvailable() > 0 || client.waitForReadyRead(kSliceMs)) {
            backend.write(client.readAll());
            flushAll(backend);
        }
        if (backend.bytesAvailable() > 0 || backend.waitForReadyRead(kSliceMs)) {
            client.write(backend.readAll());
            flushAll(client);
        }
        if (backend.state() == QAbstractSocket::UnconnectedState && backend.bytesAvailable() == 0) {
            if (backend.error() == QAbstractSocket::RemoteHostClosedError) {
                client.disconnectFromHost(); // close_notify, then the end of the stream
                if (client.state() != QAbstractSocket::UnconnectedState)
                    client.waitForDisconnected(kFlushCapMs);
            } else {
                resetConnection(client);
            }
            return;
        }
        if (client.state() == QAbstractSocket::UnconnectedState)
            return;
    }
}

} // namespace zelora::test
