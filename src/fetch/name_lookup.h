// Resolving a host name without making a cancelled request wait for the system's answer.
#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QString>

#include <atomic>

namespace zelora {

// The address to connect to: an address literal as written; otherwise the name's first IPv4
// address, or its first IPv6 address when it has none. Null when the name has no address, or as
// soon as `cancelled` is set or `deadline` has passed: the system's lookup then finishes on its
// own, unwaited for.
QHostAddress lookUpHost(const QString &host, const std::atomic<bool> &cancelled,
                        QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

} // namespace zelora
