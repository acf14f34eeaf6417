#include "fetch/http_client.h"

#include "fetch/cancel_poll.h"
#include "fetch/http_request.h"
#include "fetch/name_lookup.h"
#include "fetch/tcp_connection.h"
#include "fetch/tls_session.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace zelora {

namespace {

// Bounds what the socket layer buffers between two reads; the parser bounds the rest.
constexpr qint64 kSocketReadBuffer = 1024 * 1024;
constexpr qint64 kReadChunk = 256 * 1024;

enum class Transport { Unsupported, Plain, Tls };

Transport transportFor(const std::string &scheme)
{
    const QString name = QString::fromStdString(scheme);
    if (name.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return Transport::Plain;
    if (name.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return Transport::Tls;
    return Transport::Unsupported;
}

enum class Wait { Ready, Closed, Silent, Cancelled };

// One wait of at most `limit`, cut into short slices that look for a cancel. `waitSlice` is one
// of the socket's waits; after it fails, the socket's state tells an end from a mere time-out.
template<typename WaitSlice>
Wait waitSliced(QTcpSocket &socket, std::chrono::milliseconds limit,
                const std::atomic<bool> &cancelled, WaitSlice waitSlice)
{
    const QDeadlineTimer deadline(limit);
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            return Wait::Cancelled;
        const qint64 slice
            = std::min<qint64>(kCancelPollInterval.count(), deadline.remainingTime());
        if (waitSlice(int(std::max<qint64>(slice, 0))))
            return Wait::Ready;
        if (socket.state() != QAbstractSocket::ConnectedState
            || socket.error() != QAbstractSocket::SocketTimeoutError)
            return Wait::Closed;
        if (deadline.hasExpired())
            return Wait::Silent;
    }
}

Wait sendAll(QTcpSocket &socket, const std::string &bytes, std::chrono::milliseconds limit,
             const std::atomic<bool> &cancelled)
{
    if (socket.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return Wait::Closed;
    while (socket.bytesToWrite() > 0) {
        const Wait wait = waitSliced(socket, limit, cancelled,
                                     [&](int ms) { return socket.waitForBytesWritten(ms); });
        if (wait != Wait::Ready)
            return wait;
    }
    return Wait::Ready;
}

// Feeds the parser until it knows the outcome; returns how the stream ended.
Wait receive(QTcpSocket &socket, HttpResponseParser &parser, std::chrono::milliseconds limit,
             const std::atomic<bool> &cancelled)
{
    std::vector<char> chunk(kReadChunk);
    while (!parser.isDone()) {
        if (cancelled.load(std::memory_order_relaxed))
            return Wait::Cancelled;
        // The limit applies to each silence of the server, never to the whole response.
        if (socket.bytesAvailable() == 0) {
            const Wait wait = waitSliced(socket, limit, cancelled,
                                         [&](int ms) { return socket.waitForReadyRead(ms); });
            if (wait == Wait::Closed || wait == Wait::Silent)
                parser.finish(wait == Wait::Silent ? StreamEnd::TimedOut : StreamEnd::Closed);
            if (wait != Wait::Ready)
                return wait;
        }
        const qint64 got = socket.read(chunk.data(), kReadChunk);
        if (got > 0)
            parser.feed(std::string_view(chunk.data(), std::size_t(got)));
    }
    return Wait::Ready;
}

} // namespace

bool HttpClient::fail(RequestEnd end)
{
    m_end = isCancelled() ? RequestEnd::Cancelled : end;
    return false;
}

bool HttpClient::request(const QString &method, const QString &url)
{
    m_statusCode = kTransportFailureStatus;
    m_tlsFailure = TlsFailure::None;
    m_retryAfter.clear();
    freeBody();
    if (isCancelled())
        return fail(RequestEnd::Cancelled);

    const HttpUrl target = splitUrl(url.toStdString());
    const int port = portNumber(target);
    const Transport transport = transportFor(target.scheme);
    if (transport == Transport::Unsupported || port == 0)
        return fail(RequestEnd::Unreachable);
    const QString hostName = QString::fromStdString(resolvableHost(target));
    const QHostAddress address = lookUpHost(hostName, m_cancelled);
    if (address.isNull())
        return fail(RequestEnd::Unreachable);

    std::vector<std::string> headerLines;
    for (const auto &line : extraHeaders)
        headerLines.push_back(line.toStdString());
    const std::string requestBytes = buildRequest(method.toStdString(), target, headerLines);

    const bool tls = transport == Transport::Tls;
    const std::unique_ptr<QTcpSocket> socket = openConnection(
        address, quint16(port), m_cancelled, tls ? SocketKind::Tls : SocketKind::Plain);
    if (!socket)
        return fail(RequestEnd::Unreachable);
    if (tls) {
        m_tlsFailure
            = startTls(static_cast<QSslSocket &>(*socket), hostName, m_silenceLimit, m_cancelled);
        if (m_tlsFailure != TlsFailure::None)
            return fail(RequestEnd::NotSecure);
    }
    if (sendAll(*socket, requestBytes, m_silenceLimit, m_cancelled) != Wait::Ready)
        return fail(RequestEnd::Unreachable);
    socket->setReadBufferSize(kSocketReadBuffer);

    HttpResponseParser parser(m_bodyHandling);
    const Wait ended = receive(*socket, parser, m_silenceLimit, m_cancelled);
    socket->abort(); // one request per connection, whatever the server's keep-alive says

    m_statusCode = parser.status();
    m_retryAfter = parser.retryAfter();
    m_body = parser.takeBody(); // moved, never copied: the body exists once
    if (parser.success()) {
        m_end = RequestEnd::Complete;
        return true;
    }
    // Nothing that looked like a status line arrived: the server never answered.
    const bool answered = ended != Wait::Silent && parser.status() != 0;
    return fail(answered ? RequestEnd::CutShort : RequestEnd::NoAnswer);
}

} // namespace zelora
