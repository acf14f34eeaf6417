// A loopback HTTP server for tests: records each request's exact bytes and answers from replies
// prepared per path, step by step (held, trickled, endless or cut-off replies included).
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelora::test {

// One step of a reply. The connection is closed after the last step (or reset, if that is the
// last step).
struct ReplyStep
{
    enum class Kind { Send, Pause, Hold, Reset, Endless };
    Kind kind;
    std::string bytes;
    std::chrono::milliseconds pause {0};
};

using Reply = std::vector<ReplyStep>;

ReplyStep send(std::string bytes);
ReplyStep pause(std::chrono::milliseconds duration);
ReplyStep hold(); // until a release (or a generous cap)
ReplyStep reset(); // abortive close: the client sees a connection reset
// Sends `bytes` again and again, `gap` apart, until the client goes or the server stops.
ReplyStep endless(std::string bytes, std::chrono::milliseconds gap = std::chrono::milliseconds(0));

// Sends the bytes in `pieces` parts with `gap` between them: a slow but steady server.
Reply trickle(const std::string &bytes, int pieces, std::chrono::milliseconds gap);
// Sends the bytes `pieceSize` at a time with `gap` between the pieces.
Reply trickleBy(const std::string &bytes, std::size_t pieceSize, std::chrono::milliseconds gap);

// "HTTP/1.0 200 OK" with a Content-Length, then the body.
std::string okReply(const std::string &body, const std::string &contentType = "text/html");
// A head that announces no length: the body runs until the connection closes.
std::string okHeadUntilClose(const std::string &contentType = "text/html");
std::string notFoundReply();

class ScriptedServer
{
public:
    enum class Family { IPv4, IPv6 };

    struct Request
    {
        std::string bytes; // the request head exactly as it arrived
        std::string target; // from the request line, e.g. "/altin/?rand=0.5"
        std::chrono::steady_clock::time_point arrived;
    };

    // Every connection whose path has no route of its own gets `reply` after its request head has
    // arrived. `port` 0 picks a free one; a given port lets an IPv6 twin share an IPv4 server's.
    explicit ScriptedServer(Reply reply, Family family = Family::IPv4, int port = 0);
    // Stops accepting, ends holds and pauses, joins every connection.
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    // Requests whose target starts with `pathPrefix` get `reply`; the longest prefix wins. Applies
    // to requests arriving from now on; a later call for the same prefix replaces the reply.
    void route(const std::string &pathPrefix, Reply reply);

    bool isListening() const;
    int port() const { return m_port; }
    // "127.0.0.1:port" (or "[::1]:port").
    QString hostPort() const;

    // Stops listening, so new connections are refused; listenAgain() comes back on the same port.
    void stopListening();
    bool listenAgain();

    // Ends every hold, those waiting now and any later ones.
    void release();
    // Ends the holds of the requests read so far; later requests hold again.
    void releaseHeld();

    int connectionCount() const;
    // The exact bytes each connection sent, in the order of the connections.
    std::vector<std::string> requests() const;
    std::vector<Request> requestLog() const;
    int requestCount(const std::string &pathPrefix) const;
    bool waitForConnections(int count,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until `count` request heads have been read (or their clients gave up sending one).
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    bool openListener(int port);
    void acceptLoop();
    void serve(int fd, std::size_t index);
    Reply replyFor(const std::string &target) const;
    // False once the client has gone or the server is stopping.
    // `round` is the release round the connection has seen; a hold waits for a later one.
    bool runStep(int fd, const ReplyStep &step, int &round);
    bool sendAll(int fd, const std::string &bytes);
    bool sleepUnlessStopping(std::chrono::milliseconds duration);

    Reply m_reply;
    std::map<std::string, Reply> m_routes;
    Family m_family;
    int m_listenFd = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_released = false;
    int m_releaseRound = 0;
    int m_headsRead = 0;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace zelora::test
