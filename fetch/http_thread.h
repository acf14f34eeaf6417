// The fetch worker: one HTTP request on a thread of its own, its completion run on the owner's
// thread.
#pragma once

#include "fetch/http_client.h"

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
    // Releasing waits for a running request to return; a completion not yet run is dropped.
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

    // Set by the worker when its request has returned.
    bool isTerminated() const { return m_terminated.load(std::memory_order_acquire); }

    // Gives the worker up without waiting: its completion never runs, and it deletes itself once
    // its run has ended (if the event loop of its owner's thread is still running then).
    void abandon();

    // Abandoned workers whose run has not ended yet. While there are any, the process must end
    // without tearing Qt down underneath them (see std::_Exit in the program's entry).
    static int abandonedStillRunning() { return m_abandonedRunning.load(); }

protected:
    void run() override;

private:
    void runCompletion();
    void stopCountingAsAbandoned();

    std::atomic<bool> m_terminated {false};
    std::atomic<bool> m_countedAsAbandoned {false};
    static inline std::atomic<int> m_abandonedRunning {0};
};

} // namespace zelora
