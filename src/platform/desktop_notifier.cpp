/*
 * Sends notifications as Notify calls to the freedesktop notification service over D-Bus. The bus
 * connection is opened on the first notify() and kept; each call runs asynchronously, and a
 * pending-call watcher reports a refused or failed call through the caller's Undelivered callback.
 * notificationBodyText escapes the body before it goes into the call.
 */
#include "platform/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zelora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The watchers of calls still waiting for their answer are its children: they go with it.
class DbusNotifier final : public QObject, public DesktopNotifier
{
public:
    explicit DbusNotifier(QString busConnectionName)
        : m_busName(std::move(busConnectionName))
    { }

    void notify(const QString &summary, const QString &body, Undelivered undelivered) override
    {
        QDBusConnection &bus = connection();
        // Without a bus the callback runs at once, inside notify(), before any call is sent.
        if (!bus.isConnected()) {
            undelivered(QStringLiteral("no session bus"));
            return;
        }
        // Parenting the watcher to the notifier means a notifier destroyed first also destroys the
        // watchers still waiting, so their callbacks never run.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message(summary, body)), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [undelivered = std::move(undelivered)](QDBusPendingCallWatcher *finished) {
                    // The reply type is the notification id the service answers with; only whether
                    // it is an error is used.
                    const QDBusPendingReply<uint> reply = *finished;
                    if (reply.isError())
                        undelivered(reply.error().message());
                    // deleteLater rather than delete, because the watcher is still emitting
                    // finished when this runs.
                    finished->deleteLater();
                });
    }

private:
    QDBusConnection &connection()
    {
        // Kept in an optional so nothing connects until the first notification; an empty name
        // picks the session bus.
        if (!m_bus)
            m_bus
                = m_busName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_busName);
        return *m_bus;
    }

    static QDBusMessage message(const QString &summary, const QString &body)
    {
        // Notify's arguments must follow in the service's order: app name, replaces id, icon (the
        // desktop entry here), summary, body, actions, hints, timeout.
        QDBusMessage message
            = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        const QVariantMap hints {
            {QStringLiteral("desktop-entry"), QString::fromLatin1(kNotificationDesktopEntry)}};
        // replaces_id 0: every notification is one of its own; expire_timeout -1: the server's.
        message << QString::fromLatin1(kNotificationAppName) << 0u
                << QString::fromLatin1(kNotificationDesktopEntry) << summary
                << notificationBodyText(body) << QStringList() << hints << -1;
        return message;
    }

    QString m_busName;
    std::optional<QDBusConnection> m_bus;
};

} // namespace

std::unique_ptr<DesktopNotifier> desktopNotifier(const QString &busConnectionName)
{
    return std::make_unique<DbusNotifier>(busConnectionName);
}

QString notificationBodyText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A single pass over the input, so the '&' of an inserted entity is never escaped again: "a<b
    // & c" becomes "a&lt;b &amp; c". The reserve is only a first guess, since each escape
    // lengthens the text.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace zelora
