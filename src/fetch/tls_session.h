// TLS for https hosts: the trusted authorities and the verified handshake on a connected socket.
#pragma once

#include "quote/failure_reasons.h"

#include <QDeadlineTimer>
#include <QList>
#include <QSslError>
#include <QSslConfiguration>
#include <QSslSocket>

#include <atomic>
#include <chrono>

namespace zelora {

// The system's authorities (Qt's default), and in addition those of the PEM file named by
// SSL_CERT_FILE when it is set, as OpenSSL's own tools do. Verification is always on.
QSslConfiguration tlsConfiguration();

// What a user is told of a refused certificate; a wrong name wins over the chain's faults.
TlsFailure tlsFailureOf(const QList<QSslError> &errors);

// Runs the client handshake on a socket already connected, checking the certificate for
// `peerName` (a host name, or an address without brackets). The handshake is a few short
// messages, so the whole of it must fit in `silenceLimit`, and it must end before `deadline`. A
// cancel ends the wait within a slice; the result then does not matter.
TlsFailure startTls(QSslSocket &socket, const QString &peerName,
                    std::chrono::milliseconds silenceLimit, QDeadlineTimer deadline,
                    const std::atomic<bool> &cancelled);

} // namespace zelora
