// Test client: one HTTP exchange with a loopback server over a real socket, events kept running.
#pragma once

#include <QByteArray>
#include <QList>
#include <chrono>

namespace zelora::test {

struct HttpReply
{
    QByteArray raw; // every byte received
    bool closedByServer = false; // the server closed before the time ran out

    QByteArray statusLine() const;
    QByteArray header(const QByteArray &name) const; // first value, empty when absent
    QByteArray body() const;
};

// Sends `chunks` one after the other, `gap` apart, then reads until the server closes or
// `timeout` has passed.
HttpReply exchange(quint16 port, const QList<QByteArray> &chunks,
                   std::chrono::milliseconds gap = std::chrono::milliseconds(0),
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

} // namespace zelora::test
