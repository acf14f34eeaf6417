/*
 * Runs a tiny HTTP/1.0 server on the loopback interface on a port the kernel picks, in a thread of
 * its own. The constructor binds and listens before the thread starts, and the destructor sets the
 * stop flag, joins the thread and only then closes the listener. serve polls the listener in 50 ms
 * slices so that it notices the flag, and counts every accepted connection. In silent mode it
 * keeps each connection open without reading or answering until the server stops; otherwise answer
 * replies once and the connection is closed.
 */
#include "fixed_server.h"

#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelora::probe {

FixedServer::FixedServer(QByteArray page, bool silent)
    : m_page(std::move(page))
    , m_silent(silent)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The zeroed address leaves the port at 0, so bind takes any free port, and getsockname reads
    // the chosen one back into m_port.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(m_listener, 16);
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FixedServer::~FixedServer()
{
    // The join comes before the close so that serve never polls a descriptor that is already
    // closed; the wait is at most one 50 ms poll.
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

void FixedServer::serve()
{
    std::vector<int> held;
    while (!m_stop) {
        pollfd waiting {m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        // Silent connections are counted as well, so requests() also counts connections that never
        // got an answer.
        ++m_requests;
        if (m_silent) {
            held.push_back(connection);
            continue;
        }
        answer(connection);
        close(connection);
    }
    for (const int connection : held)
        close(connection);
}

void FixedServer::answer(int connection)
{
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers, for at most 100 reads of up to 4096 bytes,
    // waiting up to 2 s for each; a timeout or a closed peer ends the call with no reply.
    for (int rounds = 0; request.find("\r\n\r\n") == std::string::npos && rounds < 100; ++rounds) {
        pollfd readable {connection, POLLIN, 0};
        if (poll(&readable, 1, 2000) <= 0)
            return;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, size_t(n));
    }
    // ".gif" anywhere in the request, path or headers, selects the six bytes "GIF89a" as
    // image/gif, which gives "Content-Length: 6"; any other request gets the page.
    const bool counter = request.find(".gif") != std::string::npos;
    const QByteArray body = counter ? QByteArray("GIF89a", 6) : m_page;
    const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: "
        + QByteArray(counter ? "image/gif" : "text/html; charset=utf-8")
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    const QByteArray reply = head + body;
    // Loops over partial sends; MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE,
    // and any error drops the rest of the reply.
    for (qsizetype sent = 0; sent < reply.size();) {
        const ssize_t n
            = send(connection, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace zelora::probe
