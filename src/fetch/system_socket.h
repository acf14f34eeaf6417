// Connecting a stream socket with the system's own calls, in waits a cancel can cut short: the one
// place that differs by operating system (system_socket_posix.cpp here; a port adds its own).
#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>

#include <atomic>

namespace zelora {

inline constexpr qintptr kNoSocket = -1;

// A descriptor connected to the address, or kNoSocket when connecting failed, `cancelled` was
// set meanwhile or `deadline` passed. The caller owns it: it hands it to a QAbstractSocket or
// closes it.
qintptr connectSystemSocket(const QHostAddress &address, quint16 port,
                            const std::atomic<bool> &cancelled, QDeadlineTimer deadline);

void closeSystemSocket(qintptr descriptor);

} // namespace zelora
