#include "fetch/http_client.h"

#include "fetch/cancel_poll.h"
#include "fetch/http_request.h"
#include "fetch/name_lookup.h"
#include "fetch/tcp_connection.h"
#include "fetch/tls_session.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zelora {

namespace {

// Bounds what the socket layer buffers between two reads; the parser bounds the rest.
constexpr qint64 kSocketReadBuffer = 1024 * 1024;
// Small enough to come from the thread's own heap and be reused, never a fresh mapping per answer.
constexpr qint64 kReadChunk = 64 * 1024;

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

enum class Wait { Ready, Closed, Silent, Overdue, Cancelled };

// The two limits of a request's waits: each silence, and the whole request.
struct WaitLimits
{
    std::chrono::milliseconds silence;
    QDeadlineTimer whole;
};

// One wait of at most the silence limit and never past the whole request's deadline, cut into
// short slices that look for a cancel. `waitSlice` is one of the socket's waits; after it fails,
// the socket's state tells an end from a mere time-out.
template<typename WaitSlice>
Wait waitSliced(QTcpSocket &socket, const WaitLimits &limits, const std::atomic<bool> &cancelled,
                WaitSlice waitSlice)
{
    const QDeadlineTimer silence(limits.silence);
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            return Wait::Cancelled;
        const qint64 slice = std::min({qint64(kCancelPollInterval.count()), silence.remainingTime(),
                                       limits.whole.remainingTime()});
        if (waitSlice(int(std::max<qint64>(slice, 0))))
            return Wait::Ready;
        if (socket.state() != QAbstractSocket::ConnectedState
            || socket.error() != QAbstractSocket::SocketTimeoutError)
            return Wait::Closed;
        if (limits.whole.hasExpired())
            return Wait::Overdue;
        if (silence.hasExpired())
            return Wait::Silent;
    }
}

Wait sendAll(QTcpSocket &socket, const std::string &bytes, const WaitLimits &limits,
             const std::atomic<bool> &cancelled)
{
    if (socket.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return Wait::Closed;
    while (socket.bytesToWrite() > 0) {
        const Wait wait = waitSliced(socket, limits, cancelled,
                                     [&](int ms) { return socket.waitForBytesWritten(ms); });
        if (wait != Wait::Ready)
            return wait;
    }
    return Wait::Ready;
}

// How the stream of an answer ended, and whether any of it came.
struct Received
{
    Wait end = Wait::Ready;
    bool begun = false;
};

// Feeds the parser until it knows the outcome.
Received receive(QTcpSocket &socket, HttpResponseParser &parser, const WaitLimits &limits,
                 const std::atomic<bool> &cancelled)
{
    const auto chunk = std::make_unique_for_overwrite<char[]>(kReadChunk);
    Received received;
    while (!parser.isDone()) {
        if (cancelled.load(std::memory_order_relaxed))
            return {Wait::Cancelled, received.begun};
        // The silence limit applies to each silence of the server; a server that trickles its
        // answer never falls silent that long, and the whole request's deadline ends it.
        if (socket.bytesAvailable() == 0) {
            const Wait wait = waitSliced(socket, limits, cancelled,
                                         [&](int ms) { return socket.waitForReadyRead(ms); });
            if (wait == Wait::Closed)
                parser.finish(StreamEnd::Closed);
            else if (wait == Wait::Silent || wait == Wait::Overdue)
                parser.finish(StreamEnd::TimedOut);
            if (wait != Wait::Ready)
                return {wait, received.begun};
        }
        const qint64 got = socket.read(chunk.get(), kReadChunk);
        if (got > 0) {
            received.begun = true;
            parser.feed(std::string_view(chunk.get(), std::size_t(got)));
        }
    }
    return received;
}

// Why a request that had its connection got no whole answer.
RequestEnd endOf(const Received &received, const HttpResponseParser &parser)
{
    // An answer begun and not whole in time is the server's slowness; silence until the deadline
    // is no answer, whichever limit ended it.
    if (received.end == Wait::Overdue && received.begun)
        return RequestEnd::Overdue;
    const bool answered
        = received.end != Wait::Silent && received.end != Wait::Overdue && parser.status() != 0;
    return answered ? RequestEnd::CutShort : RequestEnd::NoAnswer;
}

// A connection to the target, over verified TLS for https; or why there is none.
struct Opened
{
    std::unique_ptr<QTcpSocket> socket;
    RequestEnd failure = RequestEnd::Unreachable;
    TlsFailure tlsFailure = TlsFailure::None;
};

Opened openTo(const HttpUrl &target, const WaitLimits &limits,
              std::chrono::milliseconds silenceLimit, const std::atomic<bool> &cancelled)
{
    Opened opened;
    const int port = portNumber(target);
    const Transport transport = transportFor(target.scheme);
    if (transport == Transport::Unsupported || port == 0)
        return opened;
    const QString hostName = QString::fromStdString(resolvableHost(target));
    const QHostAddress address = lookUpHost(hostName, cancelled, limits.whole);
    if (address.isNull())
        return opened;
    const bool tls = transport == Transport::Tls;
    opened.socket = openConnection(address, quint16(port), cancelled, limits.whole,
                                   tls ? SocketKind::Tls : SocketKind::Plain);
    if (!opened.socket || !tls)
        return opened;
    opened.tlsFailure = startTls(static_cast<QSslSocket &>(*opened.socket), hostName,
                                 silenceLimit, limits.whole, cancelled);
    if (opened.tlsFailure != TlsFailure::None) {
        opened.socket.reset();
        opened.failure = RequestEnd::NotSecure;
    }
    return opened;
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
    const WaitLimits limits {m_silenceLimit, QDeadlineTimer(m_answerLimit)};
    const Opened opened = openTo(target, limits, m_silenceLimit, m_cancelled);
    m_tlsFailure = opened.tlsFailure;
    if (!opened.socket)
        return fail(opened.failure);
    QTcpSocket &socket = *opened.socket;

    std::vector<std::string> headerLines;
    for (const auto &line : extraHeaders)
        headerLines.push_back(line.toStdString());
    const std::string requestBytes = buildRequest(method.toStdString(), target, headerLines);
    if (sendAll(socket, requestBytes, limits, m_cancelled) != Wait::Ready)
        return fail(RequestEnd::Unreachable);
    socket.setReadBufferSize(kSocketReadBuffer);

    HttpResponseParser parser(m_bodyHandling);
    const Received received = receive(socket, parser, limits, m_cancelled);
    socket.abort(); // one request per connection, whatever the server's keep-alive says

    m_statusCode = parser.status();
    m_retryAfter = parser.retryAfter();
    m_body = parser.takeBody(); // moved, never copied: the body exists once
    if (parser.success()) {
        m_end = RequestEnd::Complete;
        return true;
    }
    return fail(endOf(received, parser));
}

} // namespace zelora
