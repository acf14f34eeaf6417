// A loopback HTTP/1.0 server on a thread of its own that answers every request with fixed bytes
// (or not at all), so that serving costs the main thread nothing.
#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

namespace zelora::probe {

class FixedServer
{
public:
    // silent: accept and read, never answer (until stopped).
    FixedServer(QByteArray page, bool silent);
    ~FixedServer();
    quint16 port() const { return port_; }
    int requests() const { return requests_; }

private:
    void serve();
    void answer(int connection);

    QByteArray page_;
    bool silent_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_ {false};
    std::atomic<int> requests_ {0};
    std::thread thread_;
};

} // namespace zelora::probe
