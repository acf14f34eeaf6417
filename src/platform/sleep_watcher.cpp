#include "platform/sleep_watcher.h"

#include "platform/trigger_log.h"

#include <QDBusConnection>
#include <QDBusError>

namespace zelora {

SleepWatcher::SleepWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Many desktops and every container lack one: worth a line for who looks, not for all.
        qCDebug(lcTriggers) << "no system bus, no refresh after a suspend:"
                            << bus.lastError().message();
        return;
    }
    // Watches the name, so a session manager that starts later is heard as well.
    m_listening = bus.connect(QStringLiteral("org.freedesktop.login1"),
                              QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool sleeping)
{
    // true as the machine goes to sleep, false once it is awake again.
    if (!sleeping)
        emit resumed();
}

} // namespace zelora
