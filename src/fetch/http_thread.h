// The fetch worker: one HTTP request on a thread of its own, its completion run on the owner's
// thread.
#pragma once

#include "fetch/http_client.h"
#include "quote/request_result.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace zelora {

class THTTPThread : public QThread
{
    Q_OBJECT
public:
    using Completion = std::function<void(THTTPThread *worker)>;

    // Created suspended: nothing runs until start().
    explicit THTTPThread(QObject *parent = nullptr);
    // Releasing cancels a running request and waits for the run to end, which takes a few tens
    // of milliseconds at most; a completion not yet run is dropped.
    ~THTTPThread() override;

    // Written by the owner before start(); read by the worker during its run.
    HttpClient HTTP;
    QString Method;
    QString URL;
    QString Referer;
    // Run on the thread that created the worker once the request has returned; may be empty.
    Completion OnCompleted;

    // Written by the worker; read by the owner in the completion or once isTerminated().
    bool Success = false;

    // How the request ended, for the owner once it has returned; the body stays the worker's, and
    // the moment of the end is the owner's to stamp with its own clock.
    RequestResult result() const;

    // Set by the worker when its request has returned.
    bool isTerminated() const { return m_terminated.load(std::memory_order_acquire); }

    // Asks a running request to end now; safe from any thread. The completion still runs.
    void cancel() { HTTP.cancel(); }

protected:
    void run() override;

private:
    void runCompletion();

    std::atomic<bool> m_terminated {false};
};

} // namespace zelora
