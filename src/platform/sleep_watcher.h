// Tells when the machine wakes up from a suspend, as the session manager on the system bus says.
#pragma once

#include <QObject>

namespace zelora {

class SleepWatcher : public QObject
{
    Q_OBJECT
public:
    // Listens on the system bus (DBUS_SYSTEM_BUS_ADDRESS, where set). Without a system bus or a
    // session manager on it, resumed() never comes and nothing else changes.
    explicit SleepWatcher(QObject *parent = nullptr);

    // Whether a system bus was there to listen on.
    bool isListening() const { return m_listening; }

signals:
    void resumed();

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool m_listening = false;
};

} // namespace zelora
