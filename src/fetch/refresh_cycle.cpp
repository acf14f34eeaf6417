#include "fetch/refresh_cycle.h"

#include "quote/host_form.h"
#include "fetch/retry_after.h"

#include <QDeadlineTimer>

#include <algorithm>

#include <utility>

namespace zelora {

namespace {

unsigned tickCountSeed()
{
    return unsigned(QDeadlineTimer::current().deadline());
}

bool isReturned(const std::unique_ptr<THTTPThread> &worker)
{
    return !worker || worker->isTerminated();
}

} // namespace

RefreshCycle::RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, RefreshClock clock,
                           RefreshIntervals intervals, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_endpoints(std::move(endpoints))
    , m_clock(std::move(clock))
    , m_random(tickCountSeed())
    , m_intervals(intervals)
{
    LoaderTimer.setInterval(intervals.loader);
    // A coarse timer may fire up to 5 % early; the first refresh must not come before its second.
    LoaderTimer.setTimerType(Qt::PreciseTimer);
    RefreshTimer.setInterval(intervals.refresh);
    connect(&LoaderTimer, &QTimer::timeout, this, &RefreshCycle::LoaderTimerTimer);
    connect(&RefreshTimer, &QTimer::timeout, this, &RefreshCycle::RefreshTimerTimer);
    m_triggerTimer.setSingleShot(true);
    connect(&m_triggerTimer, &QTimer::timeout, this, &RefreshCycle::refreshAfterTrigger);
    m_ageTimer.setSingleShot(true);
    connect(&m_ageTimer, &QTimer::timeout, this, &RefreshCycle::checkAge);
}

RefreshCycle::~RefreshCycle()
{
    // Both see the cancel before either is waited for, so the waits overlap.
    for (const auto *worker : {&FQuoteThread, &FCounterThread})
        if (*worker)
            (*worker)->cancel();
    FQuoteThread.reset();
    FCounterThread.reset();
}

void RefreshCycle::start()
{
    LoaderTimer.start();
}

void RefreshCycle::stopTimers()
{
    LoaderTimer.stop();
    RefreshTimer.stop();
    m_triggerTimer.stop();
}

QString RefreshCycle::counterUrl() const
{
    // A host without a scheme stays without one, so that plain http on port 80 applies.
    return m_endpoints.counterHost + QStringLiteral("/swidget/zeloratakip.gif");
}

QString RefreshCycle::counterReferer() const
{
    return QString::fromStdString(urlBase(m_endpoints.siteHost.toStdString()))
        + QStringLiteral("/?ref=windows64");
}

QString RefreshCycle::quoteUrl()
{
    // Only defeats caches between widget and server.
    std::uniform_int_distribution<int> draw(0, 2147483646);
    return QString::fromStdString(urlBase(m_endpoints.quoteHost.toStdString()))
        + QStringLiteral("/altin/?rand=") + QString::number(draw(m_random));
}

void RefreshCycle::LoaderTimerTimer()
{
    LoaderTimer.stop();
    automaticRefresh();
}

void RefreshCycle::RefreshTimerTimer()
{
    automaticRefresh();
}

void RefreshCycle::resumed()
{
    // The sleep counts towards the prices' age at once, not only at the refresh.
    checkAge();
    m_triggerTimer.start(m_intervals.afterResume);
}

void RefreshCycle::reachabilityChanged(Reachability reachability)
{
    const Reachability before = std::exchange(m_reachability, reachability);
    const bool wasCutOff = before == Reachability::Disconnected || before == Reachability::Local
        || before == Reachability::Site;
    if (reachability == Reachability::Online && wasCutOff)
        m_triggerTimer.start(m_intervals.afterNetwork);
}

void RefreshCycle::refreshAfterTrigger()
{
    // Dropped while a quote request runs: its answer is as fresh as this refresh would bring.
    if (!isReturned(FQuoteThread))
        return;
    automaticRefresh();
}

// The timers' and the desktop's refreshes: unlike the user's own, they wait for the network and
// for a server that asked to wait, and then send nothing and show nothing turning.
void RefreshCycle::automaticRefresh()
{
    checkAge();
    if (m_reachability == Reachability::Disconnected) {
        RefreshTimer.start();
        // A request that still runs keeps its indicator and tells its own end.
        if (isReturned(FQuoteThread)) {
            m_view.HideBusy();
            m_view.refreshedOffline();
        }
        return;
    }
    if (m_holdEnds && m_holdClock() < *m_holdEnds) {
        RefreshTimer.start();
        return;
    }
    RefreshQuotes();
}

// Reads the prices' age by the cycle's clock, which runs on through a suspend; the monotonic
// timer only wakes the check at the moment the age should be reached.
void RefreshCycle::checkAge()
{
    if (!m_pricesRead)
        return;
    const auto age = m_clock() - *m_pricesRead;
    const bool old = age > m_intervals.pricesOld;
    if (!old) {
        // A clock set back makes the age negative: never wait longer than a whole interval.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_intervals.pricesOld - age);
        m_ageTimer.start(std::min(left, m_intervals.pricesOld) + std::chrono::milliseconds(1));
    }
    if (old != m_pricesOld) {
        m_pricesOld = old;
        m_view.pricesAged(old);
    }
}

void RefreshCycle::RefreshQuotes()
{
    RefreshTimer.stop();
    m_view.ShowBusy();
    // A counter request still running keeps running, and no second one starts; its answer is
    // never read, so it must not hold back the prices.
    if (isReturned(FCounterThread)) {
        FCounterThread.reset();
        FCounterThread
            = startWorker(counterUrl(), counterReferer(), &RefreshCycle::CounterThreadDone);
    }
    // A quote request still running ends the refresh here.
    if (!isReturned(FQuoteThread)) {
        RefreshTimer.start();
        return;
    }
    FQuoteThread.reset();
    FQuoteThread = startWorker(quoteUrl(), QString(), &RefreshCycle::QuoteThreadDone);
    // The hint names the host this request went to, whatever the host is changed to meanwhile.
    m_view.quoteRequested(m_endpoints.quoteHost.toStdString());
    RefreshTimer.start(); // restarts the interval: a manual refresh postpones the next one
}

std::unique_ptr<THTTPThread>
RefreshCycle::startWorker(const QString &url, const QString &referer,
                          void (RefreshCycle::*completion)(THTTPThread *))
{
    auto worker = std::make_unique<THTTPThread>();
    worker->OnCompleted = [this, completion](THTTPThread *done) { (this->*completion)(done); };
    worker->Method = QStringLiteral("GET");
    worker->URL = url;
    worker->Referer = referer;
    worker->HTTP.setAnswerLimit(m_intervals.wholeAnswer);
    if (completion == &RefreshCycle::CounterThreadDone)
        worker->HTTP.setBodyHandling(BodyHandling::Discard);
    worker->start();
    return worker;
}

void RefreshCycle::setQuoteHost(const QString &host)
{
    if (host != m_endpoints.quoteHost)
        endHold();
    m_endpoints.quoteHost = host;
}

void RefreshCycle::endHold()
{
    m_heldUntil.reset();
    m_holdEnds.reset();
}

void RefreshCycle::releaseQuoteWorker()
{
    FQuoteThread.reset();
}

void RefreshCycle::QuoteThreadDone(THTTPThread *worker)
{
    RequestResult result = worker->result();
    result.ended = m_clock();
    m_heldUntil = result.end == RequestEnd::Complete
        ? serverHoldUntil(result.status, result.retryAfter, result.ended)
        : std::nullopt;
    // serverHoldUntil() keeps the hold within an hour of result.ended.
    m_holdEnds.reset();
    if (m_heldUntil)
        m_holdEnds = m_holdClock()
            + std::chrono::duration_cast<MonotonicTime>(*m_heldUntil - result.ended);
    if (m_view.quoteEnded(result, m_heldUntil))
        m_pricesRead = result.ended;
    checkAge();
    worker->HTTP.freeBody(); // the page has been read; its bytes are not needed again
    m_view.HideBusy();
    emit quoteCompleted();
}

void RefreshCycle::CounterThreadDone(THTTPThread *)
{
    // The counter's answer is ignored.
}

} // namespace zelora
