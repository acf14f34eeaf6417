// The refresh cycle of the main window: when the counter and quote requests go out, and what the
// window shows while they run and when the quote request returns.
#pragma once

#include "fetch/http_thread.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <random>

namespace zelora {

// Each "host[:port]".
struct RefreshEndpoints
{
    QString quoteHost;
    QString counterHost;
    QString siteHost;
};

// What the refresh cycle needs from the window that shows the board.
class RefreshView
{
public:
    virtual ~RefreshView() = default;
    virtual void ShowBusy() = 0;
    virtual void HideBusy() = 0;
    virtual void setStatusText(const QString &text) = 0;
    virtual void ProcessQuotePage(const QByteArray &body) = 0;
};

class RefreshCycle : public QObject
{
    Q_OBJECT
public:
    // Seeds the random generator of the quote URL from the millisecond tick count.
    RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, QObject *parent = nullptr);
    // Releases the quote worker (waiting for its request) and abandons a running counter request.
    ~RefreshCycle() override;

    // Enables LoaderTimer: the first refresh comes one interval later, nothing before.
    void start();
    // One refresh: a counter and a quote request, unless one of the previous kind still runs.
    void RefreshQuotes();
    // Releases FQuoteThread, waiting for a running request; its completion then never runs.
    void releaseQuoteWorker();

    QString counterUrl() const;
    QString counterReferer() const;
    // Draws a new random number with every call.
    QString quoteUrl();

    QTimer LoaderTimer;
    QTimer RefreshTimer;
    THTTPThread *FQuoteThread = nullptr;
    THTTPThread *FCounterThread = nullptr;

signals:
    // After QuoteThreadDone has run.
    void quoteCompleted();

private:
    void LoaderTimerTimer();
    void RefreshTimerTimer();
    void QuoteThreadDone(THTTPThread *worker);
    void CounterThreadDone(THTTPThread *worker);
    // Releases a worker whose request has returned; false while its request still runs.
    static bool releaseIfReturned(THTTPThread *&worker);
    THTTPThread *startWorker(const QString &url, const QString &referer,
                             void (RefreshCycle::*completion)(THTTPThread *));

    RefreshView &m_view;
    RefreshEndpoints m_endpoints;
    std::minstd_rand m_random;
};

} // namespace zelora
