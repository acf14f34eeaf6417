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
    quint16 port() const { return m_port; }
    int requests() const { return m_requests; }

private:
    void serve();
    void answer(int connection);

    QByteArray m_page;
    bool m_silent;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_requests {0};
    std::thread m_thread;
};

} // namespace zelora::probe
