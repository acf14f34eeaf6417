// Price alerts from the built widget: rules in the settings file, the quote site changing the
// gram's price between updates (F5), and the notifications a mock notification service on a
// private session bus logs; with no service, the line on stderr and the status line's hint.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/notification_bus.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace zelora::test;


// Generous: each wait is for work that takes well under a second on an idle machine.
constexpr int kWaitMs = 10000;
// How long a notification that must not come is given to show up: an update and its Notify call
// take a few milliseconds; a busy machine may take many times that.
constexpr int kQuietMs = 2000;

// The gram sells at or above 2.950,50; the euro's buy price (50,10 on every page) never falls to
// 49,50, so that rule never fires.
const QByteArray kRules = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                          "  <alerts>\r\n"
                          "    <a1 symbol=\"GLDGR\" side=\"satis\" above=\"2950.5\"/>\r\n"
                          "    <a2 symbol=\"EURTRY\" side=\"alis\" below=\"49.5\"/>\r\n"
                          "  </alerts>\r\n</config>\r\n";

Reply goldAt(const char *sell)
{
    return pageReply(QByteArray("<html><body><script>var $altinData = ["
                                "{\"sembolkisa\":\"EURTRY\",\"alis\":\"50.1000\",\"satis\":"
                                "\"50.2000\",\"yuzdedegisim\":\"0\"},"
                                "{\"sembolkisa\":\"USDTRY\",\"alis\":\"42.5000\",\"satis\":"
                                "\"42.6000\",\"yuzdedegisim\":\"0\"},"
                                "{\"sembolkisa\":\"GLDGR\",\"alis\":\"2900.10\",\"satis\":\"")
                     + sell + "\",\"yuzdedegisim\":\"0.5\"}];</script></body></html>");
}

// The Notify call of a firing of the gram's rule, the update's time as the status line writes it.
QRegularExpression goldNotify(const char *price)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("Notify \"Zelora\" 0 \"org.zelora.Zelora\" \"Altın Satış %1\" "
                       "\"en az 2.950,50 TL\n\\d\\d:\\d\\d\" \\[\\] "
                       "\\{\"desktop-entry\": \"org.zelora.Zelora\"\\} -1")
            .arg(QRegularExpression::escape(QString::fromUtf8(price)))));
}

class AlertsOnTheDesktop : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = NotificationBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(home.isValid());
        home.write(kRules);
        x = std::make_unique<XSession>(WindowManager::None);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        bus = std::make_unique<NotificationBus>();
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        x->moveMouse({1270, 1010}); // out of the way of the window and its hints
    }

    // The widget on the test's bus, or with a session bus address where no bus listens.
    enum class SessionBus { Private, Missing };
    QProcessEnvironment environment(SessionBus sessionBus = SessionBus::Private) const
    {
        QProcessEnvironment env = zeloraEnvironment(x->environment(), home, site.hostPort());
        if (sessionBus == SessionBus::Private)
            return bus->environment(env);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home.configHome() + QStringLiteral("/no_bus"));
        return env;
    }

    void startZelora(SessionBus sessionBus = SessionBus::Private)
    {
        zelora = zelora::test::startZelora(environment(sessionBus), ErrorOutput::Captured);
        ASSERT_EQ(zelora->state(), QProcess::Running);
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
    }

    int quotes() const { return site.requestCount(kQuotePath); }

    // The first update comes a second after the start.
    void waitForFirstUpdate() const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return quotes() == 1; }, kWaitMs)) << "no quote request";
    }

    // F5 with this page on the site; returns once the site has answered.
    void updateWith(Reply page)
    {
        site.route(kQuotePath, std::move(page));
        const int before = quotes();
        x->xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
        x->keys({QStringLiteral("F5")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return quotes() == before + 1; }, kWaitMs))
            << "F5 did not update";
    }

    bool waitForNotifications(qsizetype count) const
    {
        return QTest::qWaitFor([&] { return bus->notifyCalls().size() >= count; }, kWaitMs);
    }

    SettingsHome home;
    std::unique_ptr<XSession> x;
    std::unique_ptr<NotificationBus> bus;
    ScriptedServer site {counterReply()};
    std::unique_ptr<ZeloraProcess> zelora;
    qulonglong window = 0;
};

TEST_F(AlertsOnTheDesktop, OneNotificationPerCrossingAndAnotherAfterCrossingBack)
{
    ASSERT_EQ(bus->startNotificationService(), QString());
    site.route(kQuotePath, goldAt("2900"));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_NO_FATAL_FAILURE(waitForFirstUpdate());

    struct Step
    {
        const char *what;
        const char *sell;
        const char *fires; // the summary's price, or nothing
    };
    const Step steps[] = {
        {"crossing: the board's rounding", "2960.746", "2.960,75"},
        {"staying on the side", "2970", nullptr},
        {"back below re-arms", "2940", nullptr},
        {"staying below", "2945", nullptr},
        {"crossing again, to the line itself", "2950.5", "2.950,50"},
    };
    QList<QRegularExpression> expected;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_NO_FATAL_FAILURE(updateWith(goldAt(step.sell)));
        if (step.fires) {
            expected.append(goldNotify(step.fires));
            ASSERT_TRUE(waitForNotifications(expected.size())) << bus->log().toStdString();
        } else {
            QTest::qWait(kQuietMs);
        }
        ASSERT_EQ(bus->notifyCalls().size(), expected.size()) << bus->log().toStdString();
    }
    const QStringList calls = bus->notifyCalls();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(expected[i].match(calls[i]).hasMatch()) << calls[i].toStdString();
    EXPECT_EQ(zelora->state(), QProcess::Running);
}

TEST_F(AlertsOnTheDesktop, OnceSendsNoNotification)
{
    ASSERT_EQ(bus->startNotificationService(), QString());
    site.route(kQuotePath, goldAt("2960"));
    const ToolRun run = runZelora({QStringLiteral("--once")}, environment());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(quotes(), 1);
    QTest::qWait(kQuietMs);
    EXPECT_EQ(bus->notifyCalls(), QStringList()) << bus->log().toStdString();
    EXPECT_FALSE(run.err.contains("alert")) << run.err.toStdString();
}

// A bus without the service, and no bus at all: the widget runs on, says it on stderr, and the
// status line's hint, one line after an update, gains the alert's line.
TEST_F(AlertsOnTheDesktop, WithoutANotificationServiceStderrAndTheHintTellTheAlert)
{
    const QPoint statusLine(148, 160);
    const QPoint euroBuy(96, 63);
    const QRegularExpression stderrLine(QStringLiteral(
        "^zelora: alert not shown by a notification service \\(.+\\): Altın Satış 2.960,00 \\(en "
        "az 2.950,50 TL, \\d\\d:\\d\\d\\)$"));
    for (SessionBus sessionBus : {SessionBus::Private, SessionBus::Missing}) {
        SCOPED_TRACE(sessionBus == SessionBus::Private ? "a bus without the service" : "no bus");
        site.route(kQuotePath, goldAt("2960"));
        const int before = quotes();
        ASSERT_NO_FATAL_FAILURE(startZelora(sessionBus));
        ASSERT_TRUE(QTest::qWaitFor([&] { return quotes() == before + 1; }, kWaitMs));
        QString err;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += QString::fromUtf8(zelora->readAllStandardError());
                return err.contains(QLatin1Char('\n'));
            },
            kWaitMs))
            << "nothing on stderr";
        EXPECT_TRUE(stderrLine.match(err.trimmed()).hasMatch()) << err.toStdString();

        const std::optional<QRect> status
            = x->hintOver(window, zelora->processId(), statusLine, kWaitMs);
        const std::optional<QRect> price
            = x->hintOver(window, zelora->processId(), euroBuy, kWaitMs);
        ASSERT_TRUE(status && price) << "no hint over the status line or the price";
        EXPECT_GT(status->height(), price->height() + 5)
            << "status hint " << status->height() << " px high, price hint " << price->height();

        // Still running, and with one line on stderr for the one alert.
        QTest::qWait(kQuietMs);
        err += QString::fromUtf8(zelora->readAllStandardError());
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_EQ(zelora->state(), QProcess::Running);
        zelora->kill();
        zelora->waitForFinished(kWaitMs);
    }
}

} // namespace
