// One widget per settings directory, driven from the outside on a private X server: a second
// start brings the running widget back and leaves, a killed widget never blocks the next start,
// and widgets of different settings directories, or the window-less tools, never meet.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/zelora_launch.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include <signal.h>

namespace {


// Generous for a widget starting on a busy two-core machine; a second start that hands over takes
// a small fraction of it.
constexpr int kWaitMs = 15000;

class SingleZelora : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        site.route(zelora::test::kQuotePath, zelora::test::pageReply("<html></html>"));
    }

    QProcessEnvironment environment(const zelora::test::SettingsHome &settings) const
    {
        return zelora::test::zeloraEnvironment(x->environment(), settings, site.hostPort());
    }

    // Starts the widget and returns its window once it is mapped; 0 if none appeared.
    qulonglong startWidget(const QProcessEnvironment &env)
    {
        widgets.push_back(zelora::test::startZelora(env));
        QProcess &process = *widgets.back();
        if (process.state() != QProcess::Running)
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
    QStringList filesUnder(const zelora::test::SettingsHome &settings) const
    {
        QStringList files;
        QDirIterator it(settings.configHome(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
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

    zelora::test::SettingsHome home;
    zelora::test::ScriptedServer site {zelora::test::counterReply()};
    std::unique_ptr<XSession> x;
    std::vector<std::unique_ptr<zelora::test::ZeloraProcess>> widgets;
};

TEST_F(SingleZelora, SecondStartShowsTheMinimizedWidgetAgainAndLeaves)
{
    const QProcessEnvironment env = environment(home);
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
    const QStringList filesBefore = filesUnder(home);

    const ToolRun second = zelora::test::runZelora({}, env, std::chrono::milliseconds(kWaitMs));
    ASSERT_TRUE(second.finished) << "the second start kept running";
    EXPECT_EQ(second.exitCode, 0) << second.err.data();
    EXPECT_EQ(second.out, QByteArray());

    EXPECT_TRUE(
        QTest::qWaitFor([&] { return x->windowState(window) == QLatin1String("Normal"); }, kWaitMs))
        << "state " << x->windowState(window).toStdString();
    EXPECT_EQ(zeloraWindows(), QList<qulonglong> {window});
    EXPECT_EQ(widgets.front()->state(), QProcess::Running);
    EXPECT_EQ(int(site.requestLog().size()), requestsBefore);
    EXPECT_EQ(filesUnder(home), filesBefore);
}

TEST_F(SingleZelora, KilledWidgetDoesNotBlockTheNextStart)
{
    const QProcessEnvironment env = environment(home);
    ASSERT_NE(startWidget(env), 0u);
    QProcess &killed = *widgets.front();
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(kWaitMs));

    const qulonglong window = startWidget(env);
    ASSERT_NE(window, 0u) << "no widget started after the first was killed";
    // The new widget answers in turn: a third start hands over to it.
    const ToolRun third = zelora::test::runZelora({}, env, std::chrono::milliseconds(kWaitMs));
    ASSERT_TRUE(third.finished);
    EXPECT_EQ(third.exitCode, 0) << third.err.data();
    EXPECT_EQ(zeloraWindows(), QList<qulonglong> {window});
    EXPECT_EQ(widgets.back()->state(), QProcess::Running);
}

TEST_F(SingleZelora, TwoSettingsDirectoriesGiveTwoWidgets)
{
    zelora::test::SettingsHome otherHome;
    ASSERT_TRUE(otherHome.isValid());
    const qulonglong first = startWidget(environment(home));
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
    const QProcessEnvironment env = environment(home);
    ASSERT_NE(startWidget(env), 0u);

    const ToolRun once = zelora::test::runZelora({QStringLiteral("--once")}, env, std::chrono::milliseconds(kWaitMs));
    EXPECT_TRUE(once.out.contains("StatusText\t")) << once.out.data() << once.err.data();

    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("board.png"));
    const ToolRun snapshot
        = zelora::test::runZelora({QStringLiteral("--snapshot"), picture}, env, std::chrono::milliseconds(kWaitMs));
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.err.data();
    EXPECT_FALSE(QImage(picture).isNull());

    EXPECT_EQ(zeloraWindows().size(), 1);
    EXPECT_EQ(widgets.front()->state(), QProcess::Running);
}

} // namespace
