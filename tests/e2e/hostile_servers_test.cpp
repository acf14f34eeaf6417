// The built widget against sites that misbehave: whatever they do, closing ends the process
// promptly with the position saved, and a snapshot keeps to its deadline. And the status line's
// hint, which tells why an update failed, shows over the status line.
#include "tests/e2e/x_session.h"
#include "tests/support/zelora_launch.h"
#include "tests/support/scripted_server.h"
#include "tests/support/stalled_listener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 10000;

// The rule is one second. A shared two-core machine that is busy may stall the widget for a
// few seconds on its own; a request that held the exit up would take 90 s or more.
constexpr qint64 kEndBoundMs = 5000;
// The snapshot's own deadline.
constexpr qint64 kSnapshotDeadlineMs = 10000;

enum class Behaviour { Silent, Trickling, Refusing, SlowToAccept, EndlessBody };

// Quote site and counter service in one, misbehaving as asked.
class HostileSite
{
public:
    explicit HostileSite(Behaviour behaviour)
        : m_behaviour(behaviour)
    {
        switch (behaviour) {
        case Behaviour::Silent:
            m_server = std::make_unique<zelora::test::ScriptedServer>(
                zelora::test::Reply {zelora::test::hold()});
            break;
        case Behaviour::Trickling:
            // One byte of a body every two seconds: never silent long enough to time out.
            m_server = std::make_unique<zelora::test::ScriptedServer>(
                zelora::test::Reply {zelora::test::send(zelora::test::okHeadUntilClose()),
                                     zelora::test::endless("x", 2s)});
            break;
        case Behaviour::Refusing:
            m_server = std::make_unique<zelora::test::ScriptedServer>(zelora::test::Reply {});
            m_server->stopListening();
            break;
        case Behaviour::SlowToAccept:
            m_stalled = std::make_unique<zelora::test::StalledListener>();
            break;
        case Behaviour::EndlessBody:
            m_server = std::make_unique<zelora::test::ScriptedServer>(
                zelora::test::Reply {zelora::test::send(zelora::test::okHeadUntilClose()),
                                     zelora::test::endless(std::string(64 * 1024, 'x'))});
            break;
        }
    }

    QString hostPort() const { return m_server ? m_server->hostPort() : m_stalled->hostPort(); }

    // Until the counter and quote requests are under way: seen by the site where it can see
    // them, or else some time after the window showed.
    void waitUntilRequestsRun() const
    {
        if (m_behaviour == Behaviour::Refusing || m_behaviour == Behaviour::SlowToAccept) {
            QTest::qWait(1500); // the first refresh comes one second after the window
            return;
        }
        EXPECT_TRUE(m_server->waitForConnections(2, std::chrono::milliseconds(kWaitMs)));
    }

private:
    Behaviour m_behaviour;
    std::unique_ptr<zelora::test::ScriptedServer> m_server;
    std::unique_ptr<zelora::test::StalledListener> m_stalled;
};

class ZeloraAgainstHostileSites : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::None);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
    }

    QProcessEnvironment environment(const QString &host) const
    {
        return zelora::test::zeloraEnvironment(x->environment(), home, host);
    }

    // Starts the widget and waits for its window.
    void startZelora(std::unique_ptr<zelora::test::ZeloraProcess> &zelora, const QString &host)
    {
        zelora = zelora::test::startZelora(environment(host));
        ASSERT_EQ(zelora->state(), QProcess::Running);
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
    }

    QString savedSettings() const
    {
        return QString::fromUtf8(home.bytes());
    }

    zelora::test::SettingsHome home;
    std::unique_ptr<XSession> x;
    qulonglong window = 0;
};

TEST_F(ZeloraAgainstHostileSites, ClosingAndSnapshotsKeepTheirTimeWhateverTheSiteDoes)
{
    struct Case
    {
        const char *site;
        Behaviour behaviour;
        int closingSignal;
    };
    const Case cases[] = {
        {"silent", Behaviour::Silent, SIGTERM},
        {"trickling", Behaviour::Trickling, SIGHUP},
        {"refusing", Behaviour::Refusing, SIGINT},
        {"slow to accept", Behaviour::SlowToAccept, SIGTERM},
        {"endless body", Behaviour::EndlessBody, SIGHUP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        HostileSite site(c.behaviour);
        QFile::remove(home.file());

        std::unique_ptr<zelora::test::ZeloraProcess> zelora;
        ASSERT_NO_FATAL_FAILURE(startZelora(zelora, site.hostPort()));
        site.waitUntilRequestsRun();
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(zelora->processId()), c.closingSignal);
        ASSERT_TRUE(zelora->waitForFinished(60000)) << "the widget did not end";
        const qint64 closeMs = clock.elapsed();
        EXPECT_EQ(zelora->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zelora->exitCode(), 0);
        EXPECT_LT(closeMs, kEndBoundMs);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("<window top=\"-?\\d+\" left=\"-?\\d+\"/>"))
                        .match(savedSettings())
                        .hasMatch())
            << "position not saved: " << savedSettings().toStdString();

        const QString snapshot = home.configHome() + QStringLiteral("/snapshot.png");
        QFile::remove(snapshot);
        clock.restart();
        const ToolRun run = zelora::test::runZelora({QStringLiteral("--snapshot"), snapshot},
                                                    environment(site.hostPort()), 60s);
        const qint64 snapshotMs = clock.elapsed();
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        EXPECT_TRUE(QFile::exists(snapshot));
        EXPECT_LT(snapshotMs, kSnapshotDeadlineMs + kEndBoundMs);

        std::cout << "[ figures  ] " << c.site << ": closed " << closeMs << " ms after the signal, "
                  << "snapshot ended after " << snapshotMs << " ms\n";
    }
}

// After a failed update the status line's hint says what went wrong on one line and how old the
// prices are on a second: taller than the one-line hint of a price.
TEST_F(ZeloraAgainstHostileSites, StatusLineHintTellsOfTheFailureOnTwoLines)
{
    zelora::test::ScriptedServer site({zelora::test::send(zelora::test::notFoundReply())});
    std::unique_ptr<zelora::test::ZeloraProcess> zelora;
    ASSERT_NO_FATAL_FAILURE(startZelora(zelora, site.hostPort()));
    const QPoint statusLine(148, 160);
    const QPoint euroBuy(96, 63);

    // Nothing to tell before the first update has ended; then the hint is there.
    std::optional<QRect> status;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            status = x->hintOver(window, zelora->processId(), statusLine, 2000);
            return status.has_value();
        },
        3 * kWaitMs))
        << "no hint over the status line";
    const std::optional<QRect> price = x->hintOver(window, zelora->processId(), euroBuy, kWaitMs);
    ASSERT_TRUE(price) << "no hint over the euro buy price";
    EXPECT_GT(status->height(), price->height() + 5)
        << "status hint " << status->height() << " px high, price hint " << price->height();

    zelora->terminate();
    EXPECT_TRUE(zelora->waitForFinished(kWaitMs));
}

// --once against a site that trickles its answer for ever (a byte every two seconds, never silent
// for the 90 s limit) ends with status 1, a failed request, at the bound of a whole answer. The test
// waits for the product's own bound, 45 s, in full: the bound itself is what is promised.
TEST(ZeloraOnceAgainstATricklingSite, EndsAtTheBoundOfAWholeAnswer)
{
    constexpr qint64 kWholeAnswerMs = 45000;
    HostileSite site(Behaviour::Trickling);
    zelora::test::SettingsHome home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = zelora::test::zeloraEnvironment(
        QProcessEnvironment::systemEnvironment(), home, site.hostPort());
    QElapsedTimer clock;
    clock.start();
    const ToolRun run = zelora::test::runZelora({QStringLiteral("--once")}, env, 120s);
    const qint64 elapsedMs = clock.elapsed();
    ASSERT_TRUE(run.finished) << "--once did not end";
    EXPECT_EQ(run.exitCode, 1) << run.out.data() << run.err.data();
    // The printout's status line has no hint; the hint's text is the refresh cycle's test's.
    EXPECT_TRUE(run.out.contains("StatusText\tHata Oluştu\n")) << run.out.data();
    EXPECT_GE(elapsedMs, kWholeAnswerMs);
    // The start and the print take well under a second; a busy shared machine may add several.
    EXPECT_LT(elapsedMs, kWholeAnswerMs + kEndBoundMs * 2);
    std::cout << "[ figures  ] --once against a trickling site ended after " << elapsedMs
              << " ms\n";
}

} // namespace
