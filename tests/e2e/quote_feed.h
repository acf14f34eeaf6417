// A loopback quote site for the end-to-end tests: serves the reply the test chooses, notes when
// each request arrived, can hold quote requests unanswered, and can go down and come back on the
// same port.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class QuoteFeed : public QObject
{
    Q_OBJECT
public:
    enum class Reply { Page, NotFound, PageWithoutMarker, Hold };

    struct Request
    {
        QByteArray line;
        QByteArray head;
        qint64 arrivedMs = 0; // on monotonicMs()
    };

    QuoteFeed();

    // "127.0.0.1:<port>"
    QString host() const;
    void setPage(const QByteArray &body) { m_page = body; }
    // Applies to quote requests arriving from now on; the counter always gets a 200.
    void setReply(Reply reply) { m_reply = reply; }
    // Answers the held quote requests with the page.
    void releaseHeld();
    // While the gate is closed, quote requests wait unanswered (their arrival is still noted);
    // opening it answers them with the reply set then, so a Hold reply keeps them held.
    void closeGate() { m_gateClosed = true; }
    void openGate();

    // Stops listening, so connections are refused; comeBack listens on the same port again.
    void goDown();
    bool comeBack();

    QList<Request> quoteRequests() const;
    int quoteRequestCount() const { return int(quoteRequests().size()); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void accept();
    void answer(QTcpSocket *socket, const QByteArray &head);
    void replyToQuote(QTcpSocket *socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_page;
    Reply m_reply = Reply::Page;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
    bool m_gateClosed = false;
    QList<QPointer<QTcpSocket>> m_gated;
};
