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
    cancel();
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

RequestResult THTTPThread::result() const
{
    const QByteArray body = HTTP.body();
    return {HTTP.requestEnd(), HTTP.statusCode(),
            HTTP.tlsFailure(), std::string_view(body.constData(), size_t(body.size())),
            HTTP.retryAfter(), {}};
}

void THTTPThread::runCompletion()
{
    if (OnCompleted)
        OnCompleted(this);
}

} // namespace zelora
