#include "fetch/source_client.h"

#include "fetch/http_client.h"
#include "fetch/http_response_parser.h"
#include "fetch/tls_session.h"
#include "zelora/version.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zelora {

namespace {

constexpr int kNotModified = 304;

// https_proxy, http_proxy and no_proxy, as every tool of the user's desktop reads them: the public
// sources are often reached through an office's proxy. For this client's requests alone; the quote
// page and the counter are asked directly, as ever.
class EnvironmentProxies final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

QByteArray userAgent()
{
    return QByteArrayLiteral("Zelora/") + QByteArray(kZeloraVersion);
}

// A reply that failed without a status line: what a user is told of it.
RequestEnd endOfNetworkError(QNetworkReply::NetworkError error, bool anyBytes)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return RequestEnd::NotSecure;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the silence limit; this client's own aborts are told apart
        return anyBytes ? RequestEnd::CutShort : RequestEnd::NoAnswer;
    case QNetworkReply::RemoteHostClosedError:
        return anyBytes ? RequestEnd::CutShort : RequestEnd::NoAnswer;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProtocolUnknownError:
        return RequestEnd::Unreachable;
    default:
        return anyBytes ? RequestEnd::CutShort : RequestEnd::Unreachable;
    }
}

} // namespace

SourceClient::SourceClient(QObject *parent)
    : QObject(parent)
    , m_silenceLimit(HttpClient::kDefaultSilenceLimit)
    , m_answerLimit(HttpClient::kDefaultAnswerLimit)
    , m_bodyLimit(qint64(HttpLimits::kMaxBody))
{
    qRegisterMetaType<SourceReply>();
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        stop(m_body.isEmpty() && m_reply && !m_reply->attribute(
                 QNetworkRequest::HttpStatusCodeAttribute).isValid()
                 ? RequestEnd::NoAnswer
                 : RequestEnd::Overdue);
    });
}

SourceClient::~SourceClient()
{
    cancel();
}

// Only a widget on a public source asks anything of it: the page and demo providers never pay for
// the network access's start.
QNetworkAccessManager &SourceClient::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setProxyFactory(new EnvironmentProxies);
    }
    return *m_network;
}

void SourceClient::get(const QUrl &url)
{
    cancel();
    m_url = url;
    m_body.clear();
    m_redirects = 0;
    m_stopped = false;
    m_refusedRedirect = false;
    m_tls = TlsFailure::None;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(1);
    request.setTransferTimeout(int(m_silenceLimit.count()));
    request.setSslConfiguration(tlsConfiguration());
    // The cache of the network access is off: the conditions are this client's own.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    const auto known = m_validators.find(url.toString());
    if (known != m_validators.end()) {
        if (!known->second.etag.isEmpty())
            request.setRawHeader("If-None-Match", known->second.etag);
        if (!known->second.lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", known->second.lastModified);
    }
    m_reply = network().get(request);
    connect(m_reply, &QIODevice::readyRead, this, &SourceClient::readSome);
    connect(m_reply, &QNetworkReply::redirected, this, &SourceClient::redirected);
    connect(m_reply, &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_tls = tlsFailureOf(errors); });
    connect(m_reply, &QNetworkReply::finished, this, &SourceClient::done);
    m_answerTimer.start(m_answerLimit);
}

void SourceClient::cancel()
{
    m_answerTimer.stop();
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void SourceClient::readSome()
{
    if (!m_reply)
        return;
    m_body += m_reply->readAll();
    // Counted after decompression: a small compressed answer must not grow without bound.
    if (m_body.size() > m_bodyLimit)
        stop(RequestEnd::CutShort);
}

// One redirect, only to an https address of the same host: a source that moves elsewhere is not
// followed to a server the user never chose.
void SourceClient::redirected(const QUrl &target)
{
    ++m_redirects;
    if (m_redirects > 1 || target.scheme() != QLatin1String("https")
        || target.host().compare(m_url.host(), Qt::CaseInsensitive) != 0) {
        m_refusedRedirect = true;
        stop(RequestEnd::Complete);
        return;
    }
    emit m_reply->redirectAllowed();
}

void SourceClient::stop(RequestEnd end)
{
    if (!m_reply || m_stopped)
        return;
    m_stopped = true;
    m_stoppedAs = end;
    m_reply->abort(); // finished() follows, and done() reads why
}

SourceReply SourceClient::replyOfNetwork() const
{
    SourceReply reply;
    reply.url = m_url;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    reply.status = status.isValid() ? status.toInt() : HttpClient::kTransportFailureStatus;
    reply.retryAfter = m_reply->rawHeader("Retry-After").toStdString();
    if (m_stopped) {
        reply.end = m_stoppedAs;
        return reply;
    }
    const QNetworkReply::NetworkError error = m_reply->error();
    // Errors from 200 on are Qt's names of the answer's status (404, 500, ...): the answer is
    // whole, and the status tells the rest. Below 200 the connection itself failed, but for a
    // second redirect in a row: Qt's own limit of one ends it before redirected() could refuse
    // it, and it is refused all the same, as the redirect's own whole answer.
    if (error == QNetworkReply::NoError || error == QNetworkReply::TooManyRedirectsError
        || (status.isValid() && error >= QNetworkReply::ContentAccessDenied)) {
        reply.end = RequestEnd::Complete;
        return reply;
    }
    reply.end = endOfNetworkError(error, !m_body.isEmpty() || status.isValid());
    if (reply.end == RequestEnd::NotSecure)
        reply.tls = m_tls == TlsFailure::None ? TlsFailure::Handshake : m_tls;
    if (reply.end != RequestEnd::Complete && !status.isValid())
        reply.status = HttpClient::kTransportFailureStatus;
    return reply;
}

void SourceClient::done()
{
    if (!m_reply)
        return;
    m_answerTimer.stop();
    if (!m_stopped)
        m_body += m_reply->readAll();
    SourceReply reply = replyOfNetwork();
    Validators &validators = m_validators[m_url.toString()];
    if (reply.end == RequestEnd::Complete && reply.status == kNotModified
        && !validators.body.isEmpty()) {
        reply.notModified = true;
        reply.body = validators.body;
    } else if (reply.end == RequestEnd::Complete && reply.status == 200) {
        validators = {m_reply->rawHeader("ETag"), m_reply->rawHeader("Last-Modified"), m_body};
        reply.body = std::exchange(m_body, {});
    }
    if (m_refusedRedirect)
        reply.end = RequestEnd::Complete; // told as the redirect's own status
    QNetworkReply *network = m_reply.data();
    m_reply.clear();
    network->deleteLater();
    emit finished(reply);
}

} // namespace zelora
