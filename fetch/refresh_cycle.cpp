#include "fetch/refresh_cycle.h"

#include "fetch/host_setting.h"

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

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The date and time of an update in the hint, to the second, whatever the locale.
QString hintTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

bool isReturned(const std::unique_ptr<THTTPThread> &worker)
{
    return !worker || worker->isTerminated();
}

} // namespace

RefreshCycle::RefreshCycle(RefreshView &view, RefreshEndpoints endpoints, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_endpoints(std::move(endpoints))
    , m_random(tickCountSeed())
{
    LoaderTimer.setInterval(kLoaderInterval);
    // A coarse timer may fire up to 5 % early; the first refresh must not come before its second.
    LoaderTimer.setTimerType(Qt::PreciseTimer);
    RefreshTimer.setInterval(kRefreshInterval);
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
    FQuoteThread = startWorker(quoteUrl(), QString(), &RefreshCycle::QuoteThreadDone);
    m_view.setStatusText(fromUtf8(kStatusConnecting));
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

void RefreshCycle::releaseQuoteWorker()
{
    FQuoteThread.reset();
}

void RefreshCycle::QuoteThreadDone(THTTPThread *worker)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString hint;
    if (worker->Success && worker->HTTP.statusCode() == kOkStatus) {
        const PageOutcome outcome = m_view.ProcessQuotePage(worker->HTTP.body(), now);
        worker->HTTP.freeBody(); // the page has been read; its bytes are not needed again
        if (outcome == PageOutcome::Updated) {
            m_pricesTime = hintTimeText(now);
            hint = fromUtf8(updatedHint(m_pricesTime.toStdString()));
        } else {
            hint = failureHint(UpdateFailure::PageUnreadable, kOkStatus);
        }
    } else {
        m_view.setStatusText(fromUtf8(kStatusRequestFailed));
        hint
            = failureHint(failureOf(*worker), worker->HTTP.statusCode(), worker->HTTP.tlsFailure());
    }
    m_view.setStatusHint(hint);
    m_view.HideBusy();
    emit quoteCompleted();
}

UpdateFailure RefreshCycle::failureOf(const THTTPThread &worker)
{
    switch (worker.HTTP.requestEnd()) {
    case RequestEnd::Complete:
        // A whole answer without a status line is no page either.
        return worker.HTTP.statusCode() == 0 ? UpdateFailure::PageUnreadable
                                             : UpdateFailure::HttpStatus;
    case RequestEnd::NoAnswer:
        return UpdateFailure::NoAnswer;
    case RequestEnd::CutShort:
        return UpdateFailure::PageUnreadable;
    case RequestEnd::NotSecure:
        return UpdateFailure::NotSecure;
    case RequestEnd::Unreachable:
    case RequestEnd::Cancelled:
        break;
    }
    return UpdateFailure::CannotConnect;
}

QString RefreshCycle::failureHint(UpdateFailure failure, int status, TlsFailure tls) const
{
    return fromUtf8(zelora::failureHint(failure, m_endpoints.quoteHost.toStdString(), status,
                                        m_pricesTime.toStdString(), tls));
}

void RefreshCycle::CounterThreadDone(THTTPThread *)
{
    // The counter's answer is ignored.
}

} // namespace zelora
