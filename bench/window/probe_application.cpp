#include "bench/window/probe_application.h"

#include "app/zelora_form.h"
#include "bench/window/figures.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace zelora::probe {

bool ProbeApplication::notify(QObject *receiver, QEvent *event)
{
    // Other threads' events (the fetch workers' sockets) pass untouched: the depth and the CPU
    // clock are the main thread's, and a shared depth raced on would lose counts for good.
    if (!afterEvent || QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type(); // the event may be gone afterwards
    const int depth = m_depth++;
    const qint64 before = depth == 0 ? threadCpuNs() : 0;
    const bool result = QApplication::notify(receiver, event);
    const qint64 spent = depth == 0 ? threadCpuNs() - before : 0;
    --m_depth;
    afterEvent(receiver, type, spent, depth);
    return result;
}

bool belongsTo(QObject *receiver, const QWidget *window)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    return widget && widget->window() == window;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<TZeloraForm> quietForm(const QString &host)
{
    auto form = std::make_unique<TZeloraForm>(RefreshEndpoints {host, host, host}, nullptr);
    form->refreshCycle().stopTimers();
    return form;
}

} // namespace zelora::probe
