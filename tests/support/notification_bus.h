// A session bus of the test's own, never the machine's, with or without a notification service
// played by python3-dbusmock's notification_daemon template, whose log holds every Notify call.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zelora::test {

class NotificationBus
{
public:
    NotificationBus();
    ~NotificationBus();
    NotificationBus(const NotificationBus &) = delete;
    NotificationBus &operator=(const NotificationBus &) = delete;

    // Empty when dbus-daemon and python3-dbusmock are installed; otherwise why the test skips.
    static QString missingTools();

    // Empty once the bus runs; otherwise what went wrong.
    QString startError() const { return m_startError; }
    QString address() const { return m_address; }
    QDBusConnection &connection() { return *m_connection; }
    // `env` with this bus as the session bus.
    QProcessEnvironment environment(QProcessEnvironment env) const;

    // Starts the mock service and waits until it owns org.freedesktop.Notifications; empty on
    // success, otherwise what went wrong.
    QString startNotificationService();
    // The mock's log: one "Notify" line per call, with its arguments.
    QString log() const;
    // The lines of the log that are Notify calls, in order.
    QStringList notifyCalls() const;

private:
    QTemporaryDir m_dir;
    QString m_address;
    QString m_startError;
    QProcess m_daemon;
    QProcess m_mock;
    std::unique_ptr<QDBusConnection> m_connection;
};

} // namespace zelora::test
