// The client of the public price sources: one GET at a time through Qt's network access, with the
// environment's proxies, verified TLS, conditional requests and the HTTP/1.0 client's limits.
#pragma once

#include "quote/failure_reasons.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <map>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace zelora {

struct SourceReply
{
    QUrl url;
    RequestEnd end = RequestEnd::Cancelled;
    // The answer's status; 500 when no server was reached, as the HTTP/1.0 client says it.
    int status = 0;
    TlsFailure tls = TlsFailure::None;
    // For a 304, the body of the answer it confirms: the prices are unchanged and still current.
    QByteArray body;
    std::string retryAfter;
    bool notModified = false;
};

class SourceClient : public QObject
{
    Q_OBJECT
public:
    explicit SourceClient(QObject *parent = nullptr);
    // Cancels a running request; its finished() never comes.
    ~SourceClient() override;

    // Starts a GET of `url`; a request still running is cancelled first, without finished().
    void get(const QUrl &url);
    // Ends a running request now; finished() does not come for it.
    void cancel();
    bool isRunning() const { return !m_reply.isNull(); }

    // Tests shorten them; the product keeps the HTTP/1.0 client's values.
    void setSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }
    void setAnswerLimit(std::chrono::milliseconds limit) { m_answerLimit = limit; }
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

signals:
    void finished(const zelora::SourceReply &reply);

private:
    // What the last whole answer of an address said, for the next request's conditions.
    struct Validators
    {
        QByteArray etag;
        QByteArray lastModified;
        QByteArray body;
    };

    void readSome();
    void redirected(const QUrl &target);
    void stop(RequestEnd end);
    void done();
    SourceReply replyOfNetwork() const;
    QNetworkAccessManager &network();

    QNetworkAccessManager *m_network = nullptr; // made at the first request: see network()
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    QByteArray m_body;
    int m_redirects = 0;
    RequestEnd m_stoppedAs = RequestEnd::Complete; // why this client aborted the reply itself
    bool m_stopped = false;
    bool m_refusedRedirect = false;
    TlsFailure m_tls = TlsFailure::None;
    QTimer m_answerTimer;
    std::chrono::milliseconds m_silenceLimit;
    std::chrono::milliseconds m_answerLimit;
    qint64 m_bodyLimit;
    std::map<QString, Validators> m_validators;
};

} // namespace zelora

Q_DECLARE_METATYPE(zelora::SourceReply)
