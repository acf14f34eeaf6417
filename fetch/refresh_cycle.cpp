#include "fetch/refresh_cycle.h"

#include <QDeadlineTimer>

#include <utility>

namespace zelora {

namespace {

constexpr int kLoaderInterval = 1000;
constexpr int kRefreshInterval = 60000;
constexpr int kOkStatus = 200;

unsigned tickCountSeed()
{
    return unsigned(QDeadlineTimer::current().deadline());
}

} // namespace

RefreshCycle::RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_endpoints(std::move(endpoints))
    , m_random(tickCountSeed())
{
    LoaderTimer.setInterval(kLoaderInterval);
    RefreshTimer.setInterval(kRefreshInterval);
    connect(&LoaderTimer, &QTimer::timeout, this, &RefreshCycle::LoaderTimerTimer);
    connect(&RefreshTimer, &QTimer::timeout, this, &RefreshCycle::RefreshTimerTimer);
}

RefreshCycle::~RefreshCycle()
{
    releaseQuoteWorker();
    if (FCounterThread) {
        // The counter's answer is never read: do not hold up the exit for it.
        FCounterThread->abandon();
        FCounterThread = nullptr;
    }
}

void RefreshCycle::start()
{
    LoaderTimer.start();
}

QString RefreshCycle::counterUrl() const
{
    // Without a scheme, so that plain http on port 80 applies.
    return m_endpoints.counterHost + QStringLiteral("/swidget/zeloratakip.gif");
}

QString RefreshCycle::counterReferer() const
{
    return QStringLiteral("http://") + m_endpoints.siteHost + QStringLiteral("/?ref=windows64");
}

QString RefreshCycle::quoteUrl()
{
    // Only defeats caches between widget and server.
    std::uniform_int_distribution<int> draw(0, 2147483646);
    return QStringLiteral("http://") + m_endpoints.quoteHost + QStringLiteral("/altin/?rand=")
        + QString::number(draw(m_random));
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
    // A previous request of a kind that has not returned yet ends the refresh there.
    if (!releaseIfReturned(FCounterThread)) {
        RefreshTimer.start();
        return;
    }
    FCounterThread = startWorker(counterUrl(), counterReferer(), &RefreshCycle::CounterThreadDone);
    if (!releaseIfReturned(FQuoteThread)) {
        RefreshTimer.start();
        return;
    }
    FQuoteThread = startWorker(quoteUrl(), QString(), &RefreshCycle::QuoteThreadDone);
    m_view.setStatusText(QStringLiteral("Bağlantı kuruluyor..."));
    RefreshTimer.start(); // restarts the interval: a manual refresh postpones the next one
}

bool RefreshCycle::releaseIfReturned(THTTPThread *&worker)
{
    if (worker && !worker->isTerminated())
        return false;
    delete std::exchange(worker, nullptr);
    return true;
}

THTTPThread *RefreshCycle::startWorker(const QString &url, const QString &referer,
                                       void (RefreshCycle::*completion)(THTTPThread *))
{
    auto *worker = new THTTPThread;
    worker->OnCompleted = [this, completion](THTTPThread *done) { (this->*completion)(done); };
    worker->Method = QStringLiteral("GET");
    worker->URL = url;
    worker->Referer = referer;
    worker->start();
    return worker;
}

void RefreshCycle::releaseQuoteWorker()
{
    delete std::exchange(FQuoteThread, nullptr);
}

void RefreshCycle::QuoteThreadDone(THTTPThread *worker)
{
    if (worker->Success && worker->HTTP.statusCode() == kOkStatus)
        m_view.ProcessQuotePage(worker->HTTP.body());
    else
        m_view.setStatusText(QStringLiteral("Hata Oluştu"));
    m_view.HideBusy();
    emit quoteCompleted();
}

void RefreshCycle::CounterThreadDone(THTTPThread *)
{
    // The counter's answer is ignored.
}

} // namespace zelora
