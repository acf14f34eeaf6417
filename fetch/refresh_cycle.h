// The refresh cycle of the main window: when the counter and quote requests go out, and what the
// window shows while they run and when the quote request returns.
#pragma once

#include "fetch/http_thread.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <random>

namespace zelora {

// Each "host[:port]", "http://host[:port]" or "https://host[:port]", checked at start.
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
    // The status line's hint: the age of the prices shown, and why the last update failed.
    virtual void setStatusHint(const QString &hint) = 0;
    // `now` is the moment of the update, for the time in the status line.
    virtual PageOutcome ProcessQuotePage(const QByteArray &body, const QDateTime &now) = 0;
};

class RefreshCycle : public QObject
{
    Q_OBJECT
public:
    // Seeds the random generator of the quote URL from the millisecond tick count.
    RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, QObject *parent = nullptr);
    // Cancels and releases both workers; takes no longer than the slowest of them needs to see
    // the cancel.
    ~RefreshCycle() override;

    // Enables LoaderTimer: the first refresh comes one interval later, nothing before.
    void start();
    // Stops both timers: no refresh comes unless one is asked for.
    void stopTimers();
    // One refresh: a counter and a quote request, unless one of the previous kind still runs.
    void RefreshQuotes();
    // Releases FQuoteThread, cancelling a running request; its completion then never runs.
    void releaseQuoteWorker();

    QString counterUrl() const;
    QString counterReferer() const;
    // Draws a new random number with every call.
    QString quoteUrl();

    const QTimer &loaderTimer() const { return LoaderTimer; }
    const QTimer &refreshTimer() const { return RefreshTimer; }
    const THTTPThread *quoteWorker() const { return FQuoteThread.get(); }
    const THTTPThread *counterWorker() const { return FCounterThread.get(); }

signals:
    // After QuoteThreadDone has run.
    void quoteCompleted();

private:
    void LoaderTimerTimer();
    void RefreshTimerTimer();
    void QuoteThreadDone(THTTPThread *worker);
    void CounterThreadDone(THTTPThread *worker);
    // What the quote request's end tells the user; CannotConnect when it never reached the site.
    static UpdateFailure failureOf(const THTTPThread &worker);
    // The hint after a failed update, with the time of the prices still shown.
    QString failureHint(UpdateFailure failure, int status, TlsFailure tls = TlsFailure::None) const;
    std::unique_ptr<THTTPThread> startWorker(const QString &url, const QString &referer,
                                             void (RefreshCycle::*completion)(THTTPThread *));

    RefreshView &m_view;
    RefreshEndpoints m_endpoints;
    std::minstd_rand m_random;
    QTimer LoaderTimer;
    QTimer RefreshTimer;
    std::unique_ptr<THTTPThread> FCounterThread;
    std::unique_ptr<THTTPThread> FQuoteThread;
    QString m_pricesTime; // "dd.MM.yyyy HH:mm:ss" of the prices shown; empty before the first
};

} // namespace zelora
