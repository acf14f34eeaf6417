// A loopback HTTP server for window tests: answers every request with the reply prepared for its
// path and records the request lines it saw.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

class PageServer : public QObject
{
    Q_OBJECT
public:
    PageServer();

    // "127.0.0.1:<port>"
    QString host() const;
    // The reply for requests whose target starts with pathPrefix: a 200 with this body.
    void servePage(const QByteArray &pathPrefix, const QByteArray &body);
    // The raw reply for requests whose target starts with pathPrefix.
    void serveRaw(const QByteArray &pathPrefix, const QByteArray &reply);

    QList<QByteArray> requestLines() const { return m_requestLines; }
    int requestCount(const QByteArray &pathPrefix) const;

private:
    void accept();
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_replies;
    QList<QByteArray> m_requestLines;
};
