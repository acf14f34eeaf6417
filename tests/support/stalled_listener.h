// A loopback port that is slow to accept without end: its listener never accepts and its queue is
// already full, so a client's connect hangs until the system gives up (about two minutes).
#pragma once

#include <QString>

namespace zelora::test {

class StalledListener
{
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener &) = delete;
    StalledListener &operator=(const StalledListener &) = delete;

    bool isStalled() const { return m_fillerFd >= 0; }
    // "127.0.0.1:port"
    QString hostPort() const;

private:
    int m_listenFd = -1;
    int m_fillerFd = -1;
    int m_port = 0;
};

} // namespace zelora::test
