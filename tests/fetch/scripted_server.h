// A loopback TCP server for tests: records each request's bytes and answers with a prepared script.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelora::test {

// One step of a reply. The connection is closed after the last step (or reset, if that is the
// last step).
struct ReplyStep
{
    enum class Kind { Send, Pause, Hold, Reset };
    Kind kind;
    std::string bytes;
    std::chrono::milliseconds pause {0};
};

using Reply = std::vector<ReplyStep>;

ReplyStep send(std::string bytes);
ReplyStep pause(std::chrono::milliseconds duration);
ReplyStep hold(); // until release() (or a generous cap)
ReplyStep reset(); // abortive close: the client sees a connection reset

// Sends the bytes in `pieces` parts with `gap` between them: a slow but steady server.
Reply trickle(const std::string &bytes, int pieces, std::chrono::milliseconds gap);

class ScriptedServer
{
public:
    enum class Family { IPv4, IPv6 };

    // Every connection gets `reply` after its request head has arrived.
    explicit ScriptedServer(Reply reply, Family family = Family::IPv4);
    // Stops accepting, ends holds and pauses, joins every connection.
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    bool isListening() const { return m_listenFd >= 0; }
    int port() const { return m_port; }
    // "127.0.0.1:port" (or "[::1]:port").
    QString hostPort() const;

    void release();
    int connectionCount() const;
    // The exact bytes each connection sent, in the order of the connections.
    std::vector<std::string> requests() const;
    bool waitForConnections(int count,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void acceptLoop();
    void serve(int fd, std::size_t index);
    void runStep(int fd, const ReplyStep &step);
    bool sleepUnlessStopping(std::chrono::milliseconds duration);

    Reply m_reply;
    Family m_family;
    int m_listenFd = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_released = false;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace zelora::test
