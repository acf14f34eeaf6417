/*
 * Builds a Notify method call for the desktop notification service and sends it on the bus
 * connection given at construction, without waiting for the answer. A failure comes back through
 * undelivered(): at once while the bus is not connected, or later when the reply carries an error.
 * Each call gets its own watcher, parented to the notifier and freed after its reply.
 */
#include "app/alert_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace zelora {

namespace {

// The same name serves as both the service and the interface of the call.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

AlertNotifier::AlertNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

void AlertNotifier::notify(const AlertNotice &notice)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    const QVariantMap hints {
        {QStringLiteral("desktop-entry"), QString::fromLatin1(kAlertDesktopEntry)}};
    // replaces_id 0: every alert is a notification of its own; expire_timeout -1: the server's.
    message << QString::fromLatin1(kAlertAppName) << 0u << QString::fromLatin1(kAlertDesktopEntry)
            << QString::fromStdString(notice.summary) << QString::fromStdString(notice.body)
            << QStringList() << hints << -1;
    // The message is built first; without a connection undelivered() is emitted inside notify()
    // itself.
    if (!m_bus.isConnected()) {
        emit undelivered(notice, QStringLiteral("no session bus"));
        return;
    }

    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher *finished) {
                // Only the reply's error is used; the returned value is not read.
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError())
                    emit undelivered(notice, reply.error().message());
                // deleteLater, not delete, since the watcher is still emitting finished.
                finished->deleteLater();
            });
}

} // namespace zelora
