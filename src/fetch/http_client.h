// The blocking HTTP/1.0 client of a fetch worker: one request per call, one connection each (over
// TLS for https), and a cancel that any thread may call to end a running request promptly.
#pragma once

#include "fetch/http_response_parser.h"
#include "quote/failure_reasons.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <string>

namespace zelora {

class HttpClient
{
public:
    static constexpr std::chrono::milliseconds kDefaultSilenceLimit {90000};
    // How long a whole request may take, from the name lookup to the answer's last byte: a server
    // that trickles its answer, never silent for long, holds the next refresh back no longer.
    static constexpr std::chrono::milliseconds kDefaultAnswerLimit {45000};
    // The status of a request that never reached a server (unresolvable, refused, send failed).
    static constexpr int kTransportFailureStatus = 500;

    // Header lines ("Name: value") sent after the fixed ones, in this order.
    QStringList extraHeaders;

    // Sends the request and reads the response, blocking the calling thread; call it on the thread
    // that does the waiting. Returns whether a complete response arrived.
    bool request(const QString &method, const QString &url);

    // Ends a running request within a few tens of milliseconds (a name lookup that the system
    // keeps blocking is left behind, not waited for); any later request ends at once. Safe from
    // any thread.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    int statusCode() const { return m_statusCode; }
    RequestEnd requestEnd() const { return m_end; }
    // The answer's Retry-After value as sent; empty without one or without an answer.
    const std::string &retryAfter() const { return m_retryAfter; }
    // Why an https request got no verified TLS connection; None for every other outcome.
    TlsFailure tlsFailure() const { return m_tlsFailure; }
    // The body's bytes, not copied: valid until the next request, freeBody() or the client's end.
    QByteArray body() const
    {
        return QByteArray::fromRawData(m_body.data(), qsizetype(m_body.size()));
    }
    // Gives the body's memory back once its reader is done with it.
    void freeBody() { std::string().swap(m_body); }

    // How one wait for data may last. Tests shorten it; the product keeps the default.
    void setSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }
    // How long the whole request may last. Tests shorten it; the product keeps the default.
    void setAnswerLimit(std::chrono::milliseconds limit) { m_answerLimit = limit; }
    // An answer that nobody reads is framed and counted, never kept.
    void setBodyHandling(BodyHandling handling) { m_bodyHandling = handling; }

private:
    bool fail(RequestEnd end);

    std::atomic<bool> m_cancelled {false};
    std::chrono::milliseconds m_silenceLimit = kDefaultSilenceLimit;
    std::chrono::milliseconds m_answerLimit = kDefaultAnswerLimit;
    BodyHandling m_bodyHandling = BodyHandling::Keep;
    int m_statusCode = 0;
    RequestEnd m_end = RequestEnd::Complete;
    TlsFailure m_tlsFailure = TlsFailure::None;
    std::string m_retryAfter;
    std::string m_body;
};

} // namespace zelora
