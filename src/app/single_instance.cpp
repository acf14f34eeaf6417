#include "app/single_instance.h"

#include "platform/desktop_platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace zelora {

namespace {

constexpr char kShowRequest[] = "show\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 kMaxRequestBytes = 64;
// A client that connects and stays silent is dropped after this long.
constexpr int kClientSilenceMs = 5000;
// Connecting to a listening widget is immediate; the bound only matters when its event loop is
// stalled and the request has to wait in the socket's buffer.
constexpr int kConnectMs = 2000;
// The holder of the lock listens right after taking it. Waiting this long for its socket covers a
// holder that is still starting on a busy machine; after it the holder counts as not answering.
constexpr int kHolderStartMs = 10000;
constexpr int kRetryMs = 25;

void report(const QString &message)
{
    std::fprintf(stderr, "zelora: %s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

} // namespace

InstancePaths instancePathsFor(const QString &settingsDirectory)
{
    QString problem;
    const QString base = runtimeDirectory(&problem);
    if (base.isEmpty())
        return {{}, {}, problem};
    // The user is part of the name for the temporary directory, which all users may share.
    const QByteArray key
        = userTag() + '\n' + QDir::cleanPath(QDir(settingsDirectory).absolutePath()).toUtf8();
    const QString name
        = QStringLiteral("zelora-")
        + QString::fromLatin1(
              QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    const QString stem = QDir(base).filePath(name);
    return {stem + QStringLiteral(".lock"), stem + QStringLiteral(".socket"), {}};
}

SingleInstance::SingleInstance(const QString &settingsDirectory)
    : m_paths(instancePathsFor(settingsDirectory))
{
    if (m_paths.lockFile.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(m_paths.lockFile);
    // The lock is held for the widget's whole life, so it never goes stale by age; a holder that
    // died (even by SIGKILL) is recognised by its process, and the lock is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that nobody finds the lock free and our socket still
    // in place.
    m_server.close();
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_lock) {
        // A socket or lock in a directory others can write to may be anybody's: asking it could
        // hand this start over to a stranger's listener.
        report(QStringLiteral("no private runtime directory (%1); another Zelora may run beside "
                              "this one")
                   .arg(m_paths.problem));
        return Claim::Ours;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Asking first keeps a running widget in charge even if its lock file was removed.
        if (askHolderToShow())
            return Claim::HandedOver;
        if (m_lock->tryLock(0)) {
            listen();
            return Claim::Ours;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // A runtime directory that cannot hold the lock must not keep the widget from running.
            report(QStringLiteral("cannot create %1; another Zelora may run beside this one")
                       .arg(m_paths.lockFile));
            return Claim::Ours;
        }
        if (waited.hasExpired(kHolderStartMs))
            return Claim::NoAnswer;
        QThread::msleep(kRetryMs);
    }
}

bool SingleInstance::listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // A widget that was killed leaves its socket behind; holding the lock, the socket is ours.
    QLocalServer::removeServer(m_paths.socket);
    if (!m_server.listen(m_paths.socket)) {
        report(QStringLiteral("cannot listen on %1: %2; a second start will not find this one")
                   .arg(m_paths.socket, m_server.errorString()));
        return false;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server.nextPendingConnection())
            serve(client);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket *client)
{
    const auto answer = [this, client] {
        if (!client->canReadLine()) {
            if (client->bytesAvailable() > kMaxRequestBytes)
                client->abort();
            return;
        }
        if (client->readLine(kMaxRequestBytes + 1) == kShowRequest)
            emit showRequested();
        client->disconnectFromServer();
    };
    connect(client, &QLocalSocket::readyRead, this, answer);
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    QTimer::singleShot(kClientSilenceMs, client, &QLocalSocket::abort);
    // The request may have arrived together with the connection.
    if (client->bytesAvailable() > 0)
        answer();
}

bool SingleInstance::askHolderToShow()
{
    QLocalSocket socket;
    socket.connectToServer(m_paths.socket);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(kConnectMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

void bringBack(QWidget &window)
{
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    if (mayActivateWindows())
        window.activateWindow();
}

} // namespace zelora
