// Turns SIGTERM, SIGHUP and SIGINT into a queued Qt signal, so the window closes normally
// (position saved) instead of the process dying in the middle of whatever it was doing.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zelora {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zelora
