#include "fetch/refresh_cycle.h"

#include "quote/host_form.h"
#include "fetch/retry_after.h"
#include "sources/schedule.h"

#include <QDeadlineTimer>

#include <algorithm>

#include <utility>

namespace zelora {

namespace {

unsigned tickCountSeed()
{
    return unsigned(QDeadlineTimer::current().deadline());
}

QDateTime dateTimeOf(std::chrono::system_clock::time_point moment)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count(),
        Qt::UTC);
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
    m_round.client().setAnswerLimit(intervals.wholeAnswer);
    connect(&m_round, &SourceRound::ended, this, &RefreshCycle::sourceRoundEnded);
}

RefreshCycle::~RefreshCycle()
{
    // Both see the cancel before either is waited for, so the waits overlap.
    for (const auto *worker : {&FQuoteThread, &FCounterThread})
        if (*worker)
            (*worker)->cancel();
    FQuoteThread.reset();
    FCounterThread.reset();
    m_round.cancel();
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
    if (isQuoteRunning())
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
        if (!isQuoteRunning()) {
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
    if (!isPageProvider()) {
        refreshSource();
        return;
    }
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

bool RefreshCycle::isPageProvider() const
{
    return m_provider == ProviderId::Page || m_provider == ProviderId::Demo;
}

bool RefreshCycle::isQuoteRunning() const
{
    return !isReturned(FQuoteThread) || m_round.isRunning();
}

// A public provider: no usage counter, which belongs to the page alone, and only the addresses
// the rows and the alerts need.
void RefreshCycle::refreshSource()
{
    if (isQuoteRunning()) {
        RefreshTimer.start();
        return;
    }
    const QList<SourceRequest> requests = providerRequests(m_provider, m_wanted, m_sourceBase);
    m_round.start(m_provider, requests, m_sourceBase,
                  dateTimeOf(m_clock()));
    // The hint names the server asked, for a request that cannot reach it.
    m_view.quoteRequested(requests.isEmpty() ? std::string()
                                             : requests.first().url.host().toStdString());
    RefreshTimer.setInterval(providerWait());
    RefreshTimer.start();
}

std::chrono::milliseconds RefreshCycle::providerWait() const
{
    switch (m_provider) {
    case ProviderId::Page:
    case ProviderId::Demo:
        break;
    case ProviderId::Altinkaynak:
    case ProviderId::Truncgil:
        return refreshInterval(m_provider, m_liveInterval);
    case ProviderId::Tcmb: {
        const QDateTime now = dateTimeOf(m_clock());
        const auto wait = std::chrono::milliseconds(now.msecsTo(nextBulletinAsk(now, m_lastBulletin)));
        // A clock that stands still in a test must not make the timer spin.
        return std::max(wait, std::chrono::milliseconds(1000));
    }
    }
    return m_intervals.refresh;
}

void RefreshCycle::sourceRoundEnded(const SourceRoundResult &result)
{
    const auto ended = m_clock();
    m_heldUntil = result.reply.end == RequestEnd::Complete
        ? serverHoldUntil(result.reply.status, result.reply.retryAfter, ended)
        : std::nullopt;
    m_holdEnds.reset();
    if (m_heldUntil)
        m_holdEnds = m_holdClock() + std::chrono::duration_cast<MonotonicTime>(*m_heldUntil - ended);
    if (m_view.sourceEnded(m_provider, result, ended, m_heldUntil))
        m_pricesRead = ended;
    if (result.answered && result.answer.outcome == SourceOutcome::Read
        && result.answer.bulletinDate.isValid()) {
        m_lastBulletin = result.answer.bulletinDate;
        // The bulletin read changes when the next one is due.
        RefreshTimer.setInterval(providerWait());
        RefreshTimer.start();
    }
    checkAge();
    m_view.HideBusy();
    emit quoteCompleted();
}

void RefreshCycle::setProvider(ProviderId id, const QString &base)
{
    if (id == ProviderId::Page || id == ProviderId::Demo) {
        if (!isPageProvider())
            endHold();
        m_provider = id;
        setQuoteHost(base);
    } else {
        if (id != m_provider || base != m_sourceBase)
            endHold();
        if (id != m_provider)
            m_lastBulletin.reset();
        m_provider = id;
        m_sourceBase = base;
    }
    RefreshTimer.setInterval(providerWait());
}

void RefreshCycle::setLiveInterval(int seconds)
{
    m_liveInterval = seconds;
    RefreshTimer.setInterval(providerWait());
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
    m_round.cancel();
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
