// One widget per settings directory, driven from the outside on a private X server: a second
// start brings the running widget back and leaves, a killed widget never blocks the next start,
// and widgets of different settings directories, or the window-less tools, never meet.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/host_environment.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include <signal.h>

namespace {

const QString kZeloraBinary = QStringLiteral(E2E_ZELORA);

// Generous for a widget starting on a busy two-core machine; a second start that hands over takes
// a small fraction of it.
constexpr int kWaitMs = 15000;

class SingleZelora : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configHome.isValid());
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        site.route(zelora::test::kQuotePath, zelora::test::pageReply("<html></html>"));
    }

    void TearDown() override
    {
        for (const auto &process : widgets) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kWaitMs);
            }
        }
    }

    QProcessEnvironment environment(const QTemporaryDir &config) const
    {
        QProcessEnvironment env = x->environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env = zelora::test::withHosts(env, site.hostPort());
        return env;
    }

    // Starts the widget and returns its window once it is mapped; 0 if none appeared.
    qulonglong startWidget(const QProcessEnvironment &env)
    {
        widgets.push_back(std::make_unique<QProcess>());
        QProcess &process = *widgets.back();
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(kZeloraBinary);
        if (!process.waitForStarted(kWaitMs))
            return 0;
        qulonglong window = 0;
        const bool ended = QTest::qWaitFor(
            [&] {
                const QList<qulonglong> windows = x->visibleWindows(process.processId());
                window = windows.isEmpty() ? 0 : windows.constFirst();
                return window != 0 || process.state() == QProcess::NotRunning;
            },
            kWaitMs);
        return ended ? window : 0;
    }

    // Every file and directory under the settings home, to see that nothing was written.
    QStringList filesUnder(const QTemporaryDir &config) const
    {
        QStringList files;
        QDirIterator it(config.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }

    QList<qulonglong> zeloraWindows() const
    {
        return x->visibleWindowsNamed(QStringLiteral("^Zelora$"));
    }

    QTemporaryDir configHome;
    zelora::test::ScriptedServer site {zelora::test::counterReply()};
    std::unique_ptr<XSession> x;
    std::vector<std::unique_ptr<QProcess>> widgets;
};

TEST_F(SingleZelora, SecondStartShowsTheMinimizedWidgetAgainAndLeaves)
{
    const QProcessEnvironment env = environment(configHome);
    const qulonglong window = startWidget(env);
    ASSERT_NE(window, 0u) << "the first widget showed no window";
    // Its first refresh (a counter and a quote request) comes a second after start; the next is a
    // minute away, so any further request would be the second start's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestLog().size() == 2; }, kWaitMs));
    const int requestsBefore = int(site.requestLog().size());

    x->xdotool(
        {QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(window)});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x->windowState(window) == QLatin1String("Iconic"); }, kWaitMs))
        << "state " << x->windowState(window).toStdString();
    ASSERT_TRUE(zeloraWindows().isEmpty());
    const QStringList filesBefore = filesUnder(configHome);

    const ToolRun second = runTool(kZeloraBinary, {}, env, kWaitMs);
    ASSERT_TRUE(second.finished) << "the second start kept running";
    EXPECT_EQ(second.exitCode, 0) << second.err.data();
    EXPECT_EQ(second.out, QByteArray());

    EXPECT_TRUE(
        QTest::qWaitFor([&] { return x->windowState(window) == QLatin1String("Normal"); }, kWaitMs))
        << "state " << x->windowState(window).toStdString();
    EXPECT_EQ(zeloraWindows(), QList<qulonglong> {window});
    EXPECT_EQ(widgets.front()->state(), QProcess::Running);
    EXPECT_EQ(int(site.requestLog().size()), requestsBefore);
    EXPECT_EQ(filesUnder(configHome), filesBefore);
}

TEST_F(SingleZelora, KilledWidgetDoesNotBlockTheNextStart)
{
    const QProcessEnvironment env = environment(configHome);
    ASSERT_NE(startWidget(env), 0u);
    QProcess &killed = *widgets.front();
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(kWaitMs));

    const qulonglong window = startWidget(env);
    ASSERT_NE(window, 0u) << "no widget started after the first was killed";
    // The new widget answers in turn: a third start hands over to it.
    const ToolRun third = runTool(kZeloraBinary, {}, env, kWaitMs);
    ASSERT_TRUE(third.finished);
    EXPECT_EQ(third.exitCode, 0) << third.err.data();
    EXPECT_EQ(zeloraWindows(), QList<qulonglong> {window});
    EXPECT_EQ(widgets.back()->state(), QProcess::Running);
}

TEST_F(SingleZelora, TwoSettingsDirectoriesGiveTwoWidgets)
{
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    const qulonglong first = startWidget(environment(configHome));
    const qulonglong second = startWidget(environment(otherHome));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u) << "the widget of the second directory showed no window";
    EXPECT_NE(first, second);
    for (const auto &process : widgets)
        EXPECT_EQ(process->state(), QProcess::Running);
    EXPECT_EQ(zeloraWindows().size(), 2);
}

// The window-less modes and the snapshot are tools: they run beside the widget as without it.
TEST_F(SingleZelora, ToolsRunBesideTheWidget)
{
    const QProcessEnvironment env = environment(configHome);
    ASSERT_NE(startWidget(env), 0u);

    const ToolRun once = runTool(kZeloraBinary, {QStringLiteral("--once")}, env, kWaitMs);
    EXPECT_TRUE(once.out.contains("StatusText\t")) << once.out.data() << once.err.data();

    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("board.png"));
    const ToolRun snapshot
        = runTool(kZeloraBinary, {QStringLiteral("--snapshot"), picture}, env, kWaitMs);
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.err.data();
    EXPECT_FALSE(QImage(picture).isNull());

    EXPECT_EQ(zeloraWindows().size(), 1);
    EXPECT_EQ(widgets.front()->state(), QProcess::Running);
}

} // namespace
