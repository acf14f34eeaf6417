// The probe's application object: every event delivered on the main thread passes notify, so the
// probe sees when a paint has really finished and what the main thread spent its time on.
#pragma once

#include <QApplication>
#include <QEvent>

#include <functional>
#include <memory>

class QWidget;

namespace zelora {
class TZeloraForm;
}

namespace zelora::probe {

class ProbeApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Called after an event of the main thread returned from its receiver (a single-shot timer's
    // event deletes its receiver), with the main thread's CPU it took
    // (0 for nested events: their time is inside the outer one) and the nesting depth.
    std::function<void(QObject *, QEvent::Type, qint64 cpuNs, int depth)> afterEvent;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    int m_depth = 0;
};

// Whether the receiver is a widget inside `window`.
bool belongsTo(QObject *receiver, const QWidget *window);

// Serves events for `ms` and sleeps between them (QTest::qWait would poll, which costs CPU of its
// own).
void runEventLoopFor(int ms);

// The real window fetching from `host` (none: no network), its refresh held back so that nothing
// runs but what the probe drives, its position neither read nor saved.
std::unique_ptr<TZeloraForm> quietForm(const QString &host = {});

} // namespace zelora::probe
