// The built widget on the desktops people have: without and with a compositing manager that
// starts and stops while it runs, a saved place out of reach, and a process killed after a drag.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {


constexpr int kWaitMs = 10000;
constexpr QSize kWindowSize {256, 180};
constexpr QPoint kCentred {(1280 - 256) / 2, (1024 - 180) / 2};
// Inside the panel, on no object: the footer left of the status line.
constexpr QPoint kPanelBackground {30, 160};

// Just outside the panel's opaque body (x 6 to 249, y 3 to 170), where the shadow lies, and the
// rim of its rounded corners; relative to the window.
constexpr QPoint kOutsideBody[] = {
    {5, 20},    {5, 90},  {5, 160}, {250, 20}, {250, 90}, {250, 160}, {20, 171},  {128, 172},
    {235, 175}, {128, 2}, {128, 0}, {6, 3},    {249, 3},  {6, 170},   {249, 170},
};
// The body's outermost pixels and some inside; dark whatever runs.
constexpr QPoint kOnBody[] = {{6, 90}, {249, 90}, {128, 3}, {128, 170}, {14, 3}, {30, 160}};
// Far from the window: the desktop.
constexpr QPoint kDesktop {5, 5};

QByteArray settingsBytes(QPoint position)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n  <window top=\""
        + QByteArray::number(position.y()) + "\" left=\"" + QByteArray::number(position.x())
        + "\"/>\r\n</config>\r\n";
}

class ZeloraOnTheDesktop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::None, Desktop::White);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        site.route(zelora::test::kQuotePath,
                   zelora::test::pageReply(
                       zelora::test::fixture(QStringLiteral("app/three_quotes.html"))));
    }

    void TearDown() override
    {
        if (compositor && compositor->state() != QProcess::NotRunning) {
            compositor->kill();
            compositor->waitForFinished(kWaitMs);
        }
    }

    QProcessEnvironment environment() const
    {
        return zelora::test::zeloraEnvironment(x->environment(), home, site.hostPort());
    }

    // Starts the widget and waits until its panel is painted.
    void startZelora()
    {
        x->moveMouse({1270, 1010});
        zelora = zelora::test::startZelora(environment());
        ASSERT_EQ(zelora->state(), QProcess::Running);
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
        ASSERT_TRUE(waitForScreen([&](const QImage &screen) {
            return qRed(screen.pixel(windowRect().topLeft() + kPanelBackground)) < 80;
        })) << "the panel was not painted";
    }

    bool waitForExit()
    {
        return QTest::qWaitFor([&] { return zelora->state() == QProcess::NotRunning; }, kWaitMs);
    }

    QRect windowRect() const { return x->geometry(window).value_or(QRect()); }

    bool waitForScreen(const std::function<bool(const QImage &)> &condition)
    {
        return QTest::qWaitFor(
            [&] {
                lastScreen = x->grab();
                return !lastScreen.isNull() && condition(lastScreen);
            },
            kWaitMs);
    }

    // Every pixel just outside the body shows the desktop, or none does, and the body is whole.
    enum class Around { Desktop, Shadow };
    bool showsAround(const QImage &screen, Around around) const
    {
        const QPoint origin = windowRect().topLeft();
        const QRgb desktop = screen.pixel(kDesktop);
        for (const QPoint at : kOnBody) {
            if (qRed(screen.pixel(origin + at)) > 100)
                return false;
        }
        for (const QPoint at : kOutsideBody) {
            const QRgb pixel = screen.pixel(origin + at);
            // The shadow is faint at the top (two of its layers), so darker by 8 levels is enough.
            if (around == Around::Desktop ? pixel != desktop : qRed(pixel) > qRed(desktop) - 8)
                return false;
        }
        return true;
    }

    QByteArray savedBytes() const { return home.exists() ? home.bytes() : QByteArray("<none>"); }
    void seed(const QByteArray &bytes) { home.write(bytes); }

    zelora::test::SettingsHome home;
    zelora::test::ScriptedServer site {zelora::test::counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<zelora::test::ZeloraProcess> zelora;
    std::unique_ptr<QProcess> compositor;
    qulonglong window = 0;
    QImage lastScreen;
};

TEST_F(ZeloraOnTheDesktop, ShowsTheDesktopAroundThePanelUntilACompositorRunsAndAfterItStops)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        GTEST_SKIP() << "needs xcompmgr (scripts/setup.sh --tests installs it)";
    ASSERT_NO_FATAL_FAILURE(startZelora());
    EXPECT_TRUE(waitForScreen([&](const QImage &s) { return showsAround(s, Around::Desktop); }))
        << "no compositor: something other than the desktop around the body";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        compositor = std::make_unique<QProcess>();
        compositor->setProcessEnvironment(x->environment());
        const qint64 started = monotonicMs();
        compositor->start(QStringLiteral("xcompmgr"));
        ASSERT_TRUE(compositor->waitForStarted(kWaitMs));
        // The switch follows the manager's announcement at once; the bound only covers a busy
        // machine, where the manager itself may take seconds to start.
        EXPECT_TRUE(waitForScreen([&](const QImage &s) { return showsAround(s, Around::Shadow); }))
            << "with a compositor: no shadow around the body";
        std::fprintf(stderr, "shadow shown %lld ms after the compositor started\n",
                     static_cast<long long>(monotonicMs() - started));

        const qint64 stopped = monotonicMs();
        compositor->terminate();
        ASSERT_TRUE(compositor->waitForFinished(kWaitMs));
        EXPECT_TRUE(waitForScreen([&](const QImage &s) { return showsAround(s, Around::Desktop); }))
            << "after the compositor stopped: something other than the desktop around the body";
        std::fprintf(stderr, "shadow gone %lld ms after the compositor was told to stop\n",
                     static_cast<long long>(monotonicMs() - stopped));
    }
    EXPECT_EQ(zelora->state(), QProcess::Running);
}

TEST_F(ZeloraOnTheDesktop, SavedPlaceOutOfReachOpensOnTheScreenAndIsSavedAtTheNextClose)
{
    seed(settingsBytes({5000, 4000}));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QPoint placed(1280 - kWindowSize.width(), 1024 - kWindowSize.height());
    EXPECT_EQ(windowRect(), QRect(placed, kWindowSize));
    EXPECT_EQ(savedBytes(), settingsBytes({5000, 4000}));

    zelora->terminate();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(zelora->exitCode(), 0);
    EXPECT_EQ(savedBytes(), settingsBytes(placed));
}

TEST_F(ZeloraOnTheDesktop, KilledRightAfterADragItReopensWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_EQ(windowRect().topLeft(), kCentred);
    const QPoint grip = kCentred + kPanelBackground;
    x->drag(grip, grip + QPoint(-150, 120));
    const QPoint moved = kCentred + QPoint(-150, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowRect().topLeft() == moved; }, kWaitMs));
    // Written when the button came up, not at a close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedBytes() == settingsBytes(moved); }, kWaitMs))
        << savedBytes().data();
    zelora->kill();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(zelora->exitStatus(), QProcess::CrashExit);

    ASSERT_NO_FATAL_FAILURE(startZelora());
    EXPECT_EQ(windowRect().topLeft(), moved);
}

} // namespace
