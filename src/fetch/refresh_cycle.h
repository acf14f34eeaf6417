// The refresh cycle of the main window: when the counter and quote requests go out, and how each
// quote request ended, reported as a value to whoever keeps the board.
#pragma once

#include "fetch/http_thread.h"
#include "fetch/retry_after.h"
#include "fetch/source_round.h"
#include "quote/request_result.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zelora {

// Each "host[:port]", "http://host[:port]" or "https://host[:port]", checked before use.
struct RefreshEndpoints
{
    QString quoteHost;
    QString counterHost;
    QString siteHost;
};

// Where the moment of an update comes from: the system clock in the product, one that the test
// sets in tests.
using RefreshClock = std::function<std::chrono::system_clock::time_point()>;
// Where the cycle reads how long a server's hold has lasted: monotonicNow() in the product.
using HoldClock = std::function<MonotonicTime()>;

struct RefreshIntervals
{
    // From start() to the first refresh.
    std::chrono::milliseconds loader {1000};
    // From one refresh to the next.
    std::chrono::milliseconds refresh {60000};
    // From waking up to the refresh: the network needs a moment to come back.
    std::chrono::milliseconds afterResume {3000};
    // From the network's return to the refresh.
    std::chrono::milliseconds afterNetwork {2000};
    // Prices read longer ago than this, by the cycle's clock, are old.
    std::chrono::milliseconds pricesOld {150000};
    // The longest a whole request may take; tests shorten it.
    std::chrono::milliseconds wholeAnswer {HttpClient::kDefaultAnswerLimit};
};

// How far the desktop says the network reaches; Unknown when it cannot tell.
enum class Reachability { Unknown, Disconnected, Local, Site, Online };

// What the refresh cycle reports to the owner of the board, in the order it happens. An owner that
// keeps nothing overrides none of it.
class RefreshView
{
public:
    virtual ~RefreshView() = default;
    virtual void ShowBusy() { }
    // A refresh has ended: after quoteEnded, its outcome is to be shown now.
    virtual void HideBusy() { }
    // A quote request went out to `quoteHost`, as the endpoints name it.
    virtual void quoteRequested(const std::string &) { }
    // The quote request ended; `heldUntil` is when a server that asked to wait is asked again. True
    // when the answer gave new prices: their age counts from result.ended. HideBusy follows.
    virtual bool quoteEnded(const RequestResult &,
                            std::optional<std::chrono::system_clock::time_point>)
    {
        return false;
    }
    // A public provider's refresh ended at `ended`; as quoteEnded. HideBusy follows.
    virtual bool sourceEnded(ProviderId, const SourceRoundResult &,
                             std::chrono::system_clock::time_point,
                             std::optional<std::chrono::system_clock::time_point>)
    {
        return false;
    }
    // An automatic refresh sent nothing, as the desktop reports no network.
    virtual void refreshedOffline() { }
    // When the prices shown turn old, and when new ones end that.
    virtual void pricesAged(bool) { }
};

class RefreshCycle : public QObject
{
    Q_OBJECT
public:
    // Seeds the random generator of the quote URL from the millisecond tick count.
    RefreshCycle(RefreshView &view, RefreshEndpoints endpoints,
                 RefreshClock clock = std::chrono::system_clock::now,
                 RefreshIntervals intervals = {}, QObject *parent = nullptr);
    // Cancels and releases both workers; takes no longer than the slowest of them needs to see
    // the cancel.
    ~RefreshCycle() override;

    // Enables LoaderTimer: the first refresh comes one interval later, nothing before.
    void start();
    // Stops both timers: no refresh comes unless one is asked for.
    void stopTimers();
    // One refresh: a counter and a quote request, unless one of the previous kind still runs. The
    // user's own refresh: it sends whatever the network or a server's Retry-After say.
    void RefreshQuotes();
    // The machine woke up: a refresh after intervals.afterResume.
    void resumed();
    // A refresh after intervals.afterNetwork when the network returns; while it is Disconnected,
    // automatic refreshes send nothing.
    void reachabilityChanged(Reachability reachability);
    // A checked host for the quote requests from the next refresh on; a running one goes on. A
    // host other than the one in use ends a server's hold, which was that server's to ask.
    void setQuoteHost(const QString &host);
    // The provider of the next refresh on; a running request goes on. `base`: for a public
    // provider, the server that replaces its own (empty: its own addresses); for the page and demo
    // providers the quote host, as setQuoteHost. A provider other than the one in use ends a
    // server's hold, and its wait applies to the timer from now on.
    void setProvider(ProviderId id, const QString &base);
    ProviderId providerId() const { return m_provider; }
    // source/interval: the seconds between asks of a live provider.
    void setLiveInterval(int seconds);
    // The symbols the rows and the alert rules need: a public provider asks only what they need.
    void setWantedSymbols(std::vector<std::string> symbols) { m_wanted = std::move(symbols); }
    // Automatic refreshes send again from now on, whatever a server asked.
    void endHold();
    // Tests hold the monotonic clock too.
    void setHoldClock(HoldClock clock) { m_holdClock = std::move(clock); }
    // Releases FQuoteThread, cancelling a running request; its completion then never runs.
    void releaseQuoteWorker();

    QString counterUrl() const;
    QString counterReferer() const;
    // Draws a new random number with every call.
    QString quoteUrl();

    const QTimer &loaderTimer() const { return LoaderTimer; }
    const QTimer &refreshTimer() const { return RefreshTimer; }
    const QTimer &triggerTimer() const { return m_triggerTimer; }
    // Until when a server that asked to wait keeps automatic refreshes back.
    std::optional<std::chrono::system_clock::time_point> heldUntil() const { return m_heldUntil; }
    bool pricesOld() const { return m_pricesOld; }
    const THTTPThread *quoteWorker() const { return FQuoteThread.get(); }
    const THTTPThread *counterWorker() const { return FCounterThread.get(); }
    SourceRound &sourceRound() { return m_round; }

signals:
    // After QuoteThreadDone has run.
    void quoteCompleted();

private:
    void LoaderTimerTimer();
    void RefreshTimerTimer();
    void refreshAfterTrigger();
    void automaticRefresh();
    void checkAge();
    void QuoteThreadDone(THTTPThread *worker);
    void CounterThreadDone(THTTPThread *worker);
    bool isPageProvider() const;
    bool isQuoteRunning() const;
    void refreshSource();
    void sourceRoundEnded(const SourceRoundResult &result);
    // The wait of the provider in use until its next automatic refresh, from now.
    std::chrono::milliseconds providerWait() const;
    std::unique_ptr<THTTPThread> startWorker(const QString &url, const QString &referer,
                                             void (RefreshCycle::*completion)(THTTPThread *));

    RefreshView &m_view;
    RefreshEndpoints m_endpoints;
    RefreshClock m_clock;
    std::minstd_rand m_random;
    QTimer LoaderTimer;
    QTimer RefreshTimer;
    QTimer m_triggerTimer; // resume and network return; one pending refresh, never a queue
    QTimer m_ageTimer; // to the moment the prices turn old
    RefreshIntervals m_intervals;
    Reachability m_reachability = Reachability::Unknown;
    std::optional<std::chrono::system_clock::time_point> m_heldUntil;
    // The hold's end by the monotonic clock: the wall clock may be set back or forth meanwhile.
    std::optional<MonotonicTime> m_holdEnds;
    HoldClock m_holdClock = monotonicNow;
    std::optional<std::chrono::system_clock::time_point> m_pricesRead;
    bool m_pricesOld = false;
    std::unique_ptr<THTTPThread> FCounterThread;
    std::unique_ptr<THTTPThread> FQuoteThread;
    ProviderId m_provider = ProviderId::Page;
    QString m_sourceBase;
    int m_liveInterval = 120;
    std::vector<std::string> m_wanted;
    std::optional<QDate> m_lastBulletin;
    SourceRound m_round;
};

} // namespace zelora
