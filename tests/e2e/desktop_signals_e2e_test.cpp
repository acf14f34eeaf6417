// The built widget and the desktop's signals: a private system bus of the test's own with mock
// session and network managers on it (python3-dbusmock's logind and networkmanager templates),
// the machine waking up, the network going and coming back, and a server that asks to wait.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/zelora_launch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace zelora::test;


// Generous: each wait is for work that takes well under a second on an idle machine.
constexpr int kWaitMs = 10000;
// The widget's own delays after a wake-up and after the network's return.
constexpr qint64 kAfterResumeMs = 3000;
constexpr qint64 kAfterNetworkMs = 2000;
// A timer may fire up to 5 % early; a busy machine may deliver the signal and the request late,
// so the upper bound is loose: it only has to tell "after the delay" from "a minute later".
constexpr qint64 kEarlyMs = 150;
constexpr qint64 kLateMs = 8000;
// The busy indicator's box; its spokes are light grey, the title band under it dark.
constexpr QRect kIndicator {176, 6, 24, 24};

// Debian's python3-dbusmock lives with the system's python.
QString mockPython()
{
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        const ToolRun run
            = runTool(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")},
                      QProcessEnvironment::systemEnvironment());
        if (run.exitCode == 0)
            return python;
    }
    return {};
}

class DesktopSignals : public testing::Test
{
protected:
    void SetUp() override
    {
        python = mockPython();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || python.isEmpty())
            GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock (scripts/setup.sh --tests)";
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::None);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        ASSERT_NO_FATAL_FAILURE(startBus());
        site.route(kQuotePath, pageReply(fixture(QStringLiteral("app/three_quotes.html"))));
    }

    void TearDown() override
    {
        if (bus)
            QDBusConnection::disconnectFromBus(bus->name());
        // The widget first, so it never sees its bus go away under it.
        for (QProcess *process : {static_cast<QProcess *>(zelora.get()), logind.get(), network.get(),
                                  daemon.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kWaitMs);
            }
        }
    }

    // A bus of the test's own stands for the system bus: never the machine's.
    void startBus()
    {
        address = QStringLiteral("unix:path=") + home.filePath(QStringLiteral("system_bus"));
        daemon = std::make_unique<QProcess>();
        daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address"), QStringLiteral("--address=") + address});
        ASSERT_TRUE(QTest::qWaitFor([&] { return daemon->canReadLine(); }, kWaitMs))
            << "dbus-daemon did not start";
        bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("test-system-bus")));
        ASSERT_TRUE(bus->isConnected()) << bus->lastError().message().toStdString();
    }

    void startMock(std::unique_ptr<QProcess> &mock, const char *templateName, const char *name)
    {
        mock = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        mock->setProcessEnvironment(env);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(python,
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), QString::fromLatin1(templateName)});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return bus->interface()->isServiceRegistered(QString::fromLatin1(name)); },
            kWaitMs))
            << templateName << " did not come up";
    }

    void startMocks()
    {
        ASSERT_NO_FATAL_FAILURE(startMock(logind, "logind", "org.freedesktop.login1"));
        ASSERT_NO_FATAL_FAILURE(
            startMock(network, "networkmanager", "org.freedesktop.NetworkManager"));
    }

    bool call(const QString &service, const QString &path, const QString &method,
              const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        return bus->call(message, QDBus::Block, kWaitMs).type() == QDBusMessage::ReplyMessage;
    }

    // 20 is "disconnected", 70 "connected" with full reach.
    bool setNetworkState(uint state)
    {
        return call(QStringLiteral("org.freedesktop.NetworkManager"),
                    QStringLiteral("/org/freedesktop/NetworkManager"),
                    QStringLiteral("SetGlobalConnectionState"), {state});
    }

    bool prepareForSleep(bool sleeping)
    {
        return call(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("EmitSignal"),
            {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
             QStringLiteral("b"),
             QVariant::fromValue(QVariantList {QVariant::fromValue(QDBusVariant(sleeping))})});
    }

    // On the test's bus, or with the X session's address of a bus that is not there.
    enum class SystemBus { Private, None };
    void startZelora(SystemBus systemBus = SystemBus::Private)
    {
        // Out of the way of the window; once is enough (a move to where it is waits for ever).
        if (settingsHomes.empty())
            x->moveMouse({1270, 1010});
        // A home of its own for each start: a killed widget leaves its claim to the last one.
        settingsHomes.push_back(std::make_unique<SettingsHome>());
        QProcessEnvironment env
            = zeloraEnvironment(x->environment(), *settingsHomes.back(), site.hostPort());
        if (systemBus == SystemBus::Private)
            env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        zelora = zelora::test::startZelora(env);
        ASSERT_EQ(zelora->state(), QProcess::Running);
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
    }

    int quotes() const { return int(quoteRequests(site).size()); }
    bool waitForQuotes(int count)
    {
        return QTest::qWaitFor([&] { return quotes() >= count; }, kWaitMs);
    }
    qint64 quoteArrivedMs(int index) const
    {
        return monotonicMs(quoteRequests(site).at(size_t(index)).arrived);
    }

    // The title band shows in the indicator's box, and no light-grey spoke: it is hidden. (The
    // band is told from Xvfb's black root, so a box off the window never passes.)
    bool indicatorHidden()
    {
        const QImage screen = x->grab();
        const std::optional<QRect> at = x->geometry(window);
        if (screen.isNull() || !at)
            return false;
        const QRect box = kIndicator.translated(at->topLeft());
        int brightest = 0;
        int darkest = 255;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x0 = box.left(); x0 <= box.right(); ++x0) {
                brightest = std::max(brightest, qGray(screen.pixel(x0, y)));
                darkest = std::min(darkest, qGray(screen.pixel(x0, y)));
            }
        return darkest >= 0x30 && brightest <= 0x60;
    }

    // Waits as long as a refresh that must not come would take to show, then tells the count.
    int quotesAfterQuietMs(qint64 ms)
    {
        QTest::qWait(int(ms));
        return quotes();
    }

    QTemporaryDir home;
    QString python;
    QString address;
    std::unique_ptr<XSession> x;
    std::unique_ptr<QProcess> daemon;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<QProcess> logind;
    std::unique_ptr<QProcess> network;
    std::vector<std::unique_ptr<SettingsHome>> settingsHomes;
    std::unique_ptr<ZeloraProcess> zelora;
    ScriptedServer site {counterReply()};
    qulonglong window = 0;
};

TEST_F(DesktopSignals, WakingUpRefreshesThreeSecondsLaterOnce)
{
    ASSERT_NO_FATAL_FAILURE(startMocks());
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_TRUE(waitForQuotes(1));

    ASSERT_TRUE(prepareForSleep(true)); // going to sleep asks for nothing
    const qint64 woke = monotonicMs();
    ASSERT_TRUE(prepareForSleep(false));
    ASSERT_TRUE(waitForQuotes(2));
    const qint64 after = quoteArrivedMs(1) - woke;
    EXPECT_GE(after, kAfterResumeMs - kEarlyMs);
    EXPECT_LT(after, kAfterResumeMs + kLateMs);
    // A second refresh for the same wake-up would come with the first.
    EXPECT_EQ(quotesAfterQuietMs(1500), 2);
}

TEST_F(DesktopSignals, OfflineNothingIsSentNorTurnsAndTheNetworksReturnRefreshes)
{
    ASSERT_NO_FATAL_FAILURE(startMocks());
    ASSERT_TRUE(setNetworkState(20));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    // The first refresh comes a second after the start: offline it sends nothing, and the
    // indicator that turned until then goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicatorHidden(); }, kWaitMs))
        << "the busy indicator still shows offline";
    EXPECT_EQ(quotesAfterQuietMs(1500), 0);
    EXPECT_EQ(site.connectionCount(), 0) << "not even the counter";

    const qint64 back = monotonicMs();
    ASSERT_TRUE(setNetworkState(70));
    ASSERT_TRUE(waitForQuotes(1));
    const qint64 after = quoteArrivedMs(0) - back;
    EXPECT_GE(after, kAfterNetworkMs - kEarlyMs);
    EXPECT_LT(after, kAfterNetworkMs + kLateMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicatorHidden(); }, kWaitMs));
}

TEST_F(DesktopSignals, AServerThatAsksToWaitIsObeyedButF5StillSends)
{
    site.route(kQuotePath,
               {send("HTTP/1.1 429 Too Many Requests\r\nRetry-After: 3600\r\n"
                     "Content-Length: 0\r\n\r\n")});
    ASSERT_NO_FATAL_FAILURE(startMocks());
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_TRUE(waitForQuotes(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicatorHidden(); }, kWaitMs));

    // Waking up and the network's return are automatic refreshes: held for the hour.
    ASSERT_TRUE(prepareForSleep(false));
    ASSERT_TRUE(setNetworkState(20));
    ASSERT_TRUE(setNetworkState(70));
    EXPECT_EQ(quotesAfterQuietMs(kAfterResumeMs + 2000), 1);
    EXPECT_EQ(site.connectionCount(), 2) << "the counter waits with the quote";

    x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    x->keys({QStringLiteral("F5")});
    EXPECT_TRUE(waitForQuotes(2)) << "F5 did not send";
}

// Without a system bus, or with one that has neither manager on it, the widget starts and
// refreshes as ever.
TEST_F(DesktopSignals, WithoutSessionOrNetworkManagerTheTimingIsAsEver)
{
    for (SystemBus systemBus : {SystemBus::None, SystemBus::Private}) {
        SCOPED_TRACE(systemBus == SystemBus::None ? "no system bus" : "no managers");
        site.route(kQuotePath, pageReply(fixture(QStringLiteral("app/three_quotes.html"))));
        const int before = quotes();
        const qint64 started = monotonicMs();
        ASSERT_NO_FATAL_FAILURE(startZelora(systemBus));
        ASSERT_TRUE(waitForQuotes(before + 1));
        const auto requests = quoteRequests(site);
        ASSERT_FALSE(requests.empty());
        EXPECT_LT(monotonicMs(requests.back().arrived) - started, 1000 + kLateMs);
        EXPECT_EQ(zelora->state(), QProcess::Running);
        zelora->kill();
        zelora->waitForFinished(kWaitMs);
    }
}

} // namespace
