#include "fetch/refresh_cycle.h"

#include "fetch/host_setting.h"

#include <QDeadlineTimer>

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

RefreshCycle::RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, BoardWriting writing,
                           RefreshClock clock, RefreshIntervals intervals, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_endpoints(std::move(endpoints))
    , m_writing(std::move(writing))
    , m_clock(std::move(clock))
    , m_random(tickCountSeed())
{
    LoaderTimer.setInterval(intervals.loader);
    // A coarse timer may fire up to 5 % early; the first refresh must not come before its second.
    LoaderTimer.setTimerType(Qt::PreciseTimer);
    RefreshTimer.setInterval(intervals.refresh);
    connect(&LoaderTimer, &QTimer::timeout, this, &RefreshCycle::LoaderTimerTimer);
    connect(&RefreshTimer, &QTimer::timeout, this, &RefreshCycle::RefreshTimerTimer);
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
    RefreshQuotes();
}

void RefreshCycle::RefreshTimerTimer()
{
    RefreshQuotes();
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
    // The hint names the host this request went to, whatever the host is changed to meanwhile.
    m_quoteHost = m_endpoints.quoteHost.toStdString();
    FQuoteThread = startWorker(quoteUrl(), QString(), &RefreshCycle::QuoteThreadDone);
    showConnecting(m_shown.board);
    m_view.boardChanged(m_shown.board);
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
    if (completion == &RefreshCycle::CounterThreadDone)
        worker->HTTP.setBodyHandling(BodyHandling::Discard);
    worker->start();
    return worker;
}

void RefreshCycle::setQuoteHost(const QString &host)
{
    m_endpoints.quoteHost = host;
}

void RefreshCycle::releaseQuoteWorker()
{
    FQuoteThread.reset();
}

void RefreshCycle::QuoteThreadDone(THTTPThread *worker)
{
    RequestResult result = worker->result();
    result.ended = m_clock();
    applyQuoteResult(m_shown, result, m_quoteHost, m_writing.formats,
                     m_writing.timeTexts(result.ended));
    worker->HTTP.freeBody(); // the page has been read; its bytes are not needed again
    m_view.boardChanged(m_shown.board);
    m_view.HideBusy();
    emit quoteCompleted();
}

void RefreshCycle::CounterThreadDone(THTTPThread *)
{
    // The counter's answer is ignored.
}

} // namespace zelora
