// The network watcher against python3-dbusmock's NetworkManager on a private bus that stands for
// the system bus: every state NetworkManager tells, in the words the refresh cycle hears.
#include "platform/network_watcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zelora {
namespace {

using Reach = QNetworkInformation::Reachability;

// Generous: the mock and the bus answer in milliseconds on an idle machine.
constexpr int kWaitMs = 20000;
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");

// One private bus for the whole program: Qt opens "the system bus" once per process.
class NetworkWatcherTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"), QStringLiteral("import dbusmock")})
                != 0)
            return;
        s_home = new QTemporaryDir;
        s_address = QStringLiteral("unix:path=") + s_home->filePath(QStringLiteral("bus"));
        s_daemon = new QProcess;
        s_daemon->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address"),
                         QStringLiteral("--address=") + s_address});
        if (!QTest::qWaitFor([] { return s_daemon->canReadLine(); }, kWaitMs))
            return;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", s_address.toUtf8());
    }

    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("qt_default_system_bus"));
        if (s_daemon) {
            s_daemon->kill();
            s_daemon->waitForFinished();
        }
        delete s_daemon;
        delete s_home;
    }

    void SetUp() override
    {
        if (!s_daemon || !QDBusConnection::systemBus().isConnected())
            GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock (scripts/setup.sh --tests)";
    }

    void TearDown() override
    {
        if (m_mock) {
            m_mock->kill();
            m_mock->waitForFinished();
        }
    }

    void startManager()
    {
        m_mock = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), s_address);
        m_mock->setProcessEnvironment(env);
        m_mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock->start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                       QStringLiteral("--template"), QStringLiteral("networkmanager")});
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QDBusConnection::systemBus().interface()->isServiceRegistered(kManager); },
            kWaitMs))
            << "the mock NetworkManager did not come up";
    }

    static bool setState(uint state)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            kManager, QStringLiteral("/org/freedesktop/NetworkManager"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetGlobalConnectionState"));
        message << state;
        return QDBusConnection::systemBus().call(message, QDBus::Block, kWaitMs).type()
            == QDBusMessage::ReplyMessage;
    }

    static inline QTemporaryDir *s_home = nullptr;
    static inline QProcess *s_daemon = nullptr;
    static inline QString s_address;
    std::unique_ptr<QProcess> m_mock;
};

TEST_F(NetworkWatcherTest, EveryStateOfTheManagerIsHeardOnceInTheCyclesWords)
{
    ASSERT_NO_FATAL_FAILURE(startManager());
    ASSERT_TRUE(setState(20)); // before the watcher: its first answer comes from asking
    NetworkWatcher watcher;
    QSignalSpy changes(&watcher, &NetworkWatcher::reachabilityChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.reachability() == Reach::Disconnected; },
                                kWaitMs));

    // Each step changes the reach, so each must be heard exactly once, though the manager tells
    // a change twice (a signal of its own and a changed property).
    const struct
    {
        uint state;
        Reach reach;
    } steps[] = {
        {70, Reach::Online},  {60, Reach::Site},         {50, Reach::Local},
        {40, Reach::Unknown}, {30, Reach::Disconnected}, {10, Reach::Unknown},
        {70, Reach::Online},
    };
    for (const auto &step : steps) {
        ASSERT_TRUE(setState(step.state));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.reachability() == step.reach; }, kWaitMs))
            << "state " << step.state;
        EXPECT_EQ(changes.last().first().value<Reach>(), step.reach) << "state " << step.state;
    }
    QTest::qWait(200); // a doubled signal would come right behind the first
    EXPECT_EQ(changes.size(), 1 + qsizetype(std::size(steps)));
}

TEST_F(NetworkWatcherTest, WithoutNetworkManagerTheReachStaysUnknown)
{
    NetworkWatcher watcher;
    QSignalSpy changes(&watcher, &NetworkWatcher::reachabilityChanged);
    // The refusal of the bus for a name nobody owns comes back in one round trip.
    QTest::qWait(300);
    EXPECT_EQ(watcher.reachability(), Reach::Unknown);
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace
} // namespace zelora
