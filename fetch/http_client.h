// The blocking HTTP/1.0 client of a fetch worker: one request per call, one connection each.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace zelora {

class HttpClient
{
public:
    static constexpr std::chrono::milliseconds kDefaultSilenceLimit {90000};
    // The status of a request that never reached a server (unresolvable, refused, send failed).
    static constexpr int kTransportFailureStatus = 500;

    // Header lines ("Name: value") sent after the fixed ones, in this order.
    QStringList extraHeaders;

    // Sends the request and reads the response, blocking the calling thread; call it on the thread
    // that does the waiting. Returns whether a complete response arrived.
    bool request(const QString &method, const QString &url);

    int statusCode() const { return m_statusCode; }
    const QByteArray &body() const { return m_body; }

    // How long one wait for data may last. Tests shorten it; the product keeps the default.
    void setSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }

private:
    std::chrono::milliseconds m_silenceLimit = kDefaultSilenceLimit;
    int m_statusCode = 0;
    QByteArray m_body;
};

} // namespace zelora
