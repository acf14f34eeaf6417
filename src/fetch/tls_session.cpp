/*
 * Turns Qt's certificate errors into the failure a user is shown, builds the trust configuration
 * with peer verification on, and drives a client handshake on a socket that is already connected.
 * startTls installs tlsConfiguration, starts encryption and then waits in short slices. Between
 * slices it can react to handshake errors, a dropped connection, the silence limit, the deadline
 * or a cancel.
 */
#include "fetch/tls_session.h"

#include "fetch/cancel_poll.h"

#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QSslError>

namespace zelora {

namespace {

// Name and date faults map one to one, every fault of the chain's trust maps to Untrusted, and any
// other error maps to the generic Certificate.
TlsFailure failureOf(QSslError::SslError error)
{
    switch (error) {
    case QSslError::HostNameMismatch:
        return TlsFailure::WrongName;
    case QSslError::CertificateExpired:
        return TlsFailure::Expired;
    case QSslError::CertificateNotYetValid:
        return TlsFailure::NotYetValid;
    case QSslError::CertificateRevoked:
        return TlsFailure::Revoked;
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return TlsFailure::Untrusted;
    default:
        return TlsFailure::Certificate;
    }
}

// A wrong name says most to the user, so it wins over the chain's faults.
TlsFailure failureOf(const QList<QSslError> &errors)
{
    // Certificate stands for nothing specific yet, so the first specific kind is kept unless a
    // wrong name follows. For [Expired, HostNameMismatch] the result is WrongName, for [Expired,
    // SelfSignedCertificate] it is Expired, and an empty list gives Certificate.
    TlsFailure failure = TlsFailure::Certificate;
    for (const QSslError &error : errors) {
        const TlsFailure each = failureOf(error.error());
        if (each == TlsFailure::WrongName)
            return each;
        if (failure == TlsFailure::Certificate)
            failure = each;
    }
    return failure;
}

} // namespace

TlsFailure tlsFailureOf(const QList<QSslError> &errors)
{
    return failureOf(errors);
}

QSslConfiguration tlsConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString extraFile = qEnvironmentVariable("SSL_CERT_FILE");
    if (extraFile.isEmpty())
        return configuration;
    // A file that cannot be read or holds no PEM certificate leaves the default configuration as
    // it is.
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraFile, QSsl::Pem);
    if (!extra.isEmpty()) {
        // Naming authorities replaces the system's, so both go in. Reading the system's takes
        // a while, so that is done once.
        static const QList<QSslCertificate> kSystemAuthorities
            = QSslConfiguration::systemCaCertificates();
        configuration.setCaCertificates(kSystemAuthorities + extra);
    }
    return configuration;
}

TlsFailure startTls(QSslSocket &socket, const QString &peerName,
                    std::chrono::milliseconds silenceLimit, QDeadlineTimer deadline,
                    const std::atomic<bool> &cancelled)
{
    if (!QSslSocket::supportsSsl())
        return TlsFailure::Unavailable;
    socket.setSslConfiguration(tlsConfiguration());
    socket.setPeerVerifyName(peerName);
    socket.startClientEncryption();
    const QDeadlineTimer silence(silenceLimit);
    // Each wait lasts one poll interval, so a cancel is seen within a slice rather than after the
    // whole handshake.
    while (!socket.waitForEncrypted(int(kCancelPollInterval.count()))) {
        if (!socket.sslHandshakeErrors().isEmpty())
            return failureOf(socket.sslHandshakeErrors());
        // Only a slice that timed out on a still connected socket keeps the loop going; any other
        // error is a failed handshake.
        if (socket.state() != QAbstractSocket::ConnectedState
            || socket.error() != QAbstractSocket::SocketTimeoutError)
            return TlsFailure::Handshake;
        if (silence.hasExpired() || deadline.hasExpired()
            || cancelled.load(std::memory_order_relaxed))
            return TlsFailure::TimedOut;
    }
    return TlsFailure::None;
}

} // namespace zelora
