/*
 * Runs a private dbus-daemon on a socket in a temporary directory and, on request, a
 * python3-dbusmock notification service on that bus, so Notify calls can be read back from the
 * mock's log. The constructor writes a bus config, starts the daemon and connects, keeping any
 * failure in m_startError instead of throwing. startNotificationService uses that connection, so
 * it needs a constructor that succeeded. environment() hands child processes the bus address, log
 * and notifyCalls read the mock's log file, and the destructor disconnects and kills both
 * processes.
 */
#include "tests/support/notification_bus.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace zelora::test {

namespace {

// Generous: the bus and the mock come up in well under a second on an idle machine.
constexpr int kStartMs = 20000;

// Debian's python3-dbusmock lives with the system's python, not with one earlier on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

// A session bus that activates nothing: with the standard service directories, a Notify call
// to a bus without the service would start whatever notification daemon the machine has.
constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

QString NotificationBus::missingTools()
{
    // The first missing tool is named: dbus-daemon on PATH, then dbusmock importable by kPython.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("needs dbus-daemon (scripts/setup.sh --tests)");
    // A python that cannot start also gives a nonzero result, so it is reported as the mock
    // missing.
    if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        return QStringLiteral("needs python3-dbusmock (scripts/setup.sh --tests)");
    return {};
}

NotificationBus::NotificationBus()
{
    // Every later step puts files in this directory, so without it nothing starts and startError
    // says why.
    if (!m_dir.isValid()) {
        m_startError = QStringLiteral("no temporary directory");
        return;
    }
    // The socket sits inside the temporary directory, so each bus gets its own path and it goes
    // with the directory.
    m_address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("session_bus"));
    const QString config = m_dir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QString::fromLatin1(kBusConfig).arg(m_address).toUtf8()) < 0) {
        m_startError = QStringLiteral("cannot write ") + config;
        return;
    }
    // Closed before the daemon starts, so the daemon reads the whole config.
    file.close();
    // Only stderr is forwarded; standard output stays readable, since the printed address is how
    // readiness is seen.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--config-file=") + config});
    // --print-address writes a line once the bus listens, so any readable line means it is ready;
    // the line itself is never read.
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, kStartMs)) {
        m_startError = QStringLiteral("dbus-daemon did not start");
        return;
    }
    // A named connection, so the destructor can disconnect it by that name.
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, QStringLiteral("notification-test-bus")));
    // The connection object exists even when not connected, so connection() can still be called
    // while startError reports the failure.
    if (!m_connection->isConnected())
        m_startError = m_connection->lastError().message();
}

NotificationBus::~NotificationBus()
{
    if (m_connection)
        QDBusConnection::disconnectFromBus(m_connection->name());
    // The mock is killed before the daemon; each kill is followed by a bounded wait for the
    // process to end.
    for (QProcess *process : {&m_mock, &m_daemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kStartMs);
        }
    }
}

QProcessEnvironment NotificationBus::environment(QProcessEnvironment env) const
{
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

QString NotificationBus::startNotificationService()
{
    // The mock gets the system environment with only the session bus address replaced, so it
    // registers on this bus.
    m_mock.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -l writes every call to notifications.log in the temporary directory, the file log() reads.
    m_mock.start(kPython,
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                  QStringLiteral("notification_daemon"), QStringLiteral("-l"),
                  m_dir.filePath(QStringLiteral("notifications.log"))});
    // A started process is not yet a registered service, so the bus is polled until the name is
    // owned or kStartMs passes.
    const bool up = QTest::qWaitFor(
        [&] {
            return m_connection->interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.Notifications"));
        },
        kStartMs);
    return up ? QString() : QStringLiteral("notification_daemon did not come up");
}

QString NotificationBus::log() const
{
    // A log not written yet, because the mock never ran or nothing was logged, reads as empty.
    QFile file(m_dir.filePath(QStringLiteral("notifications.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList NotificationBus::notifyCalls() const
{
    // Each logged call starts a line with its time and method: "1702545963.123 Notify ...";
    // a body's own line breaks continue the call's entry ("14:05\" [] ...").
    static const QRegularExpression kEntry(QStringLiteral("^\\d+\\.\\d+ (\\w+) "));
    QStringList calls;
    // Starting false skips text before the first entry, so calls.last() is only reached after a
    // Notify line was appended.
    bool inNotify = false;
    for (const QString &line : log().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch entry = kEntry.match(line);
        if (entry.hasMatch()) {
            // Any other method's entry turns inNotify off, so its continuation lines are dropped:
            // for "1.5 Notify a", "b", "", "2.0 Close x", "c" the result is the single call
            // "Notify a\nb".
            inNotify = entry.captured(1) == QLatin1String("Notify");
            if (inNotify)
                calls.append(line.mid(entry.capturedStart(1)));
        } else if (inNotify && !line.isEmpty()) {
            calls.last() += QLatin1Char('\n') + line;
        }
    }
    return calls;
}

} // namespace zelora::test
