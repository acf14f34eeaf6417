#include "fetch/http_client.h"

#include "fetch/http_request.h"
#include "fetch/http_response_parser.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <string>
#include <vector>

namespace zelora {

namespace {

// Bounds what the socket layer buffers between two reads; the parser bounds the rest.
constexpr qint64 kSocketReadBuffer = 1024 * 1024;

// IPv4 first; IPv6 only when the name has no IPv4 address.
QHostAddress resolve(const QString &host)
{
    if (host.isEmpty())
        return {};
    QHostAddress literal;
    if (literal.setAddress(host))
        return literal;
    const auto addresses = QHostInfo::fromName(host).addresses();
    for (const auto &address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    for (const auto &address : addresses)
        if (address.protocol() == QAbstractSocket::IPv6Protocol)
            return address;
    return {};
}

bool isPlainHttp(const std::string &scheme)
{
    return QString::fromStdString(scheme).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

bool sendAll(QTcpSocket &socket, const std::string &bytes, int silenceMs)
{
    if (socket.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(silenceMs))
            return false;
    return true;
}

} // namespace

bool HttpClient::request(const QString &method, const QString &url)
{
    m_statusCode = kTransportFailureStatus;
    m_body.clear();

    const HttpUrl target = splitUrl(url.toStdString());
    const int port = portNumber(target);
    if (!isPlainHttp(target.scheme) || port == 0)
        return false;
    const QHostAddress address = resolve(QString::fromStdString(resolvableHost(target)));
    if (address.isNull())
        return false;

    std::vector<std::string> headerLines;
    for (const auto &line : extraHeaders)
        headerLines.push_back(line.toStdString());
    const std::string requestBytes = buildRequest(method.toStdString(), target, headerLines);

    const int silenceMs = int(m_silenceLimit.count());
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.setReadBufferSize(kSocketReadBuffer);
    socket.connectToHost(address, quint16(port));
    // Connecting has no limit of its own beyond the operating system's.
    if (!socket.waitForConnected(-1) || !sendAll(socket, requestBytes, silenceMs))
        return false;

    HttpResponseParser parser;
    while (!parser.isDone()) {
        // The limit applies to each silence of the server, never to the whole response.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(silenceMs)) {
            const bool timedOut = socket.error() == QAbstractSocket::SocketTimeoutError;
            parser.finish(timedOut ? StreamEnd::TimedOut : StreamEnd::Closed);
            break;
        }
        const QByteArray bytes = socket.read(kSocketReadBuffer);
        parser.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    socket.abort(); // one request per connection, whatever the server's keep-alive says

    m_statusCode = parser.status();
    const std::string &body = parser.body();
    m_body = QByteArray(body.data(), qsizetype(body.size()));
    return parser.success();
}

} // namespace zelora
