#include "fetch/http_thread.h"

#include <QMetaObject>

namespace zelora {

THTTPThread::THTTPThread(QObject *parent)
    : QThread(parent)
{ }

THTTPThread::~THTTPThread()
{
    // The run never waits for this thread, so waiting here cannot deadlock. The completion it may
    // have posted goes with this object: a deleted QObject's posted events are discarded.
    m_terminated.store(true, std::memory_order_release);
    wait();
}

void THTTPThread::run()
{
    if (!Referer.isEmpty())
        HTTP.extraHeaders.append(QStringLiteral("Referer: ") + Referer);
    Success = HTTP.request(Method, URL);
    m_terminated.store(true, std::memory_order_release);
    // Hand the completion to the thread this object lives on, without waiting for it to run there.
    QMetaObject::invokeMethod(this, &THTTPThread::runCompletion, Qt::QueuedConnection);
}

void THTTPThread::runCompletion()
{
    if (OnCompleted)
        OnCompleted(this);
}

void THTTPThread::abandon()
{
    OnCompleted = nullptr;
    // Count and connect first: a run that ends right after the check below still counts down
    // (once) and still deletes the worker.
    m_countedAsAbandoned.store(true);
    ++m_abandonedRunning;
    connect(this, &QThread::finished, this, &THTTPThread::stopCountingAsAbandoned,
            Qt::DirectConnection);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!isRunning()) {
        stopCountingAsAbandoned();
        delete this; // not started, or ending now: the wait in the destructor is short
    }
}

void THTTPThread::stopCountingAsAbandoned()
{
    if (m_countedAsAbandoned.exchange(false))
        --m_abandonedRunning;
}

} // namespace zelora
