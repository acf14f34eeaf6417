// The built widget on a private X server: real pointer and keyboard input through xdotool, real
// screenshots, a loopback quote site that notes when requests arrive, and the settings file on
// disk.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/host_environment.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace zelora::test;

const QString kDemoFeedBinary = QStringLiteral(E2E_DEMO_FEED);

constexpr int kWaitMs = 10000;

// Places on the board, relative to the window's top-left corner.
constexpr QRect kEurSymbol {217, 48, 24, 30};
constexpr QRect kUsdSymbol {217, 81, 24, 30};
constexpr QRect kGoldSymbol {217, 114, 24, 30};
constexpr QRect kPrices {56, 48, 160, 96}; // the six price texts
constexpr QRect kEurBuy {56, 48, 80, 30};
constexpr QRect kStatusLine {56, 151, 185, 19};
constexpr QRect kBusyIndicator {176, 6, 24, 24};
constexpr QRect kCloseButton {227, 10, 14, 16};
constexpr QRect kMinimizeButton {208, 10, 14, 16};
// Outside the rounded panel and its shadow: fully transparent.
constexpr QPoint kTransparentCorner {1, 1};
// Inside the panel, on no object: the footer left of the status line.
constexpr QPoint kPanelBackground {30, 160};

// Euro unchanged, dollar falling, gold rising.
QByteArray pageA()
{
    return fixture(QStringLiteral("app/three_quotes.html"));
}

// Euro and dollar rising, gold falling, every price different from page A.
QByteArray pageB()
{
    return "<html><script>var $altinData = ["
           "{\"sembolkisa\":\"EURTRY\",\"alis\":\"4.1234\",\"satis\":\"4.2345\","
           "\"yuzdedegisim\":\"0.25\"},"
           "{\"sembolkisa\":\"USDTRY\",\"alis\":\"3.7777\",\"satis\":\"3.8888\","
           "\"yuzdedegisim\":\"0.5\"},"
           "{\"sembolkisa\":\"GLDGR\",\"alis\":\"150.25\",\"satis\":\"151.75\","
           "\"yuzdedegisim\":\"-1.2\"}];</script></html>";
}

enum class Shade { Yellow, Red, Green };

// Whether an indicator's glyph is drawn in this colour: a good number of strongly coloured pixels.
bool shows(const QImage &board, const QRect &indicator, Shade shade)
{
    int count = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const QColor c = board.pixelColor(x, y);
            const bool high[3] = {c.red() > 190, c.green() > 190, c.blue() > 190};
            const bool low[3] = {c.red() < 90, c.green() < 90, c.blue() < 90};
            switch (shade) {
            case Shade::Yellow:
                count += high[0] && high[1] && low[2];
                break;
            case Shade::Red:
                count += high[0] && low[1] && low[2];
                break;
            case Shade::Green:
                count += low[0] && high[1] && low[2];
                break;
            }
        }
    }
    return count >= 12;
}

struct Indicators
{
    Shade eur;
    Shade usd;
    Shade gold;
};
constexpr Indicators kInitialIndicators {Shade::Yellow, Shade::Yellow, Shade::Yellow};
constexpr Indicators kPageAIndicators {Shade::Yellow, Shade::Red, Shade::Green};
constexpr Indicators kPageBIndicators {Shade::Green, Shade::Green, Shade::Red};

bool showsIndicators(const QImage &board, const Indicators &expected)
{
    return shows(board, kEurSymbol, expected.eur) && shows(board, kUsdSymbol, expected.usd)
        && shows(board, kGoldSymbol, expected.gold);
}

// The busy indicator's light grey spokes are visible.
bool showsBusyIndicator(const QImage &board)
{
    int spokes = 0;
    for (int y = kBusyIndicator.top(); y <= kBusyIndicator.bottom(); ++y) {
        for (int x = kBusyIndicator.left(); x <= kBusyIndicator.right(); ++x) {
            const QColor c = board.pixelColor(x, y);
            // Brighter than anything of the title band (#494949 at most) behind them.
            spokes += c.red() > 0x70 && qAbs(c.red() - c.green()) < 12
                && qAbs(c.red() - c.blue()) < 12;
        }
    }
    return spokes >= 8;
}

QString artifactName()
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2.png")
        .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))
        .replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString expectedSettings(QPoint position)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                          "  <window top=\"%1\" left=\"%2\"/>\r\n</config>\r\n")
        .arg(position.y())
        .arg(position.x());
}

class ZeloraDesktop : public testing::Test
{
protected:
    virtual WindowManager windowManager() const { return WindowManager::None; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(windowManager());
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        serveQuotes(pageReply(pageA()));
    }

    // Quote requests get `reply` from now on.
    void serveQuotes(Reply reply)
    {
        quoteReply = std::move(reply);
        site.route(kQuotePath, quoteReply);
    }

    // Keeps a picture of the screen as it was when the test failed.
    void TearDown() override
    {
        if (HasFailure() && x && x->startError().isEmpty()) {
            QDir().mkpath(QStringLiteral(E2E_ARTIFACTS));
            const QString file = QStringLiteral(E2E_ARTIFACTS "/") + artifactName();
            if (x->grab().save(file))
                std::fprintf(stderr, "screen at failure: %s\n", qPrintable(file));
        }
    }

    QProcessEnvironment environment() const
    {
        return zeloraEnvironment(x->environment(), home, site.hostPort());
    }

    // Starts the widget and waits until its window shows the initial board. The first quote
    // reply waits until that picture is taken: on a busy machine the first refresh, a second after
    // the window shows, could otherwise replace the initial board before any picture of it.
    void startZelora(const QProcessEnvironment &env, const QString &program = {})
    {
        parkPointer();
        site.route(kQuotePath, heldFirst(quoteReply));
        startedMs = monotonicMs();
        zelora = zelora::test::startZelora(env, ErrorOutput::Forwarded, {}, program);
        ASSERT_EQ(zelora->state(), QProcess::Running);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const qint64 askedMs = monotonicMs();
                const QList<qulonglong> windows
                    = x->visibleWindowsNamed(QStringLiteral("^Zelora$"));
                window = windows.isEmpty() ? 0 : windows.constFirst();
                if (window == 0)
                    unmappedAtMs = askedMs;
                return window != 0;
            },
            kWaitMs))
            << "no window named Zelora appeared";
        shownMs = monotonicMs();
        // Mapped comes before painted.
        ASSERT_TRUE(waitForBoard([](const QImage &shot) {
            return showsIndicators(shot, kInitialIndicators) && showsBusyIndicator(shot);
        })) << "the initial board did not show";
        initialBoard = lastBoard;
        site.route(kQuotePath, quoteReply);
        site.releaseHeld();
    }

    void startZelora() { startZelora(environment()); }

    QRect windowRect() const { return x->geometry(window).value_or(QRect()); }

    // The window's pixels as they are on the screen now.
    QImage board() const
    {
        const QRect rect = windowRect();
        return rect.isEmpty() ? QImage() : x->grab().copy(rect);
    }

    QPoint onWindow(QPoint local) const { return windowRect().topLeft() + local; }
    QPoint onWindow(const QRect &local) const { return onWindow(local.center()); }

    // Waits until a picture of the board satisfies the condition; keeps the last picture.
    bool waitForBoard(const std::function<bool(const QImage &)> &condition, int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor(
            [&] {
                lastBoard = board();
                return !lastBoard.isNull() && condition(lastBoard);
            },
            timeoutMs);
    }

    std::optional<QRect> openMenu() const { return x->openMenu(zelora->processId(), window); }

    // Keeps the pointer off the board, so that no hint window covers it in a picture.
    void parkPointer() const { x->moveMouse({1270, 1010}); }

    std::optional<QRect> rightClickForMenu(QPoint at)
    {
        x->click(at, 3);
        std::optional<QRect> menu;
        if (!QTest::qWaitFor([&] { return (menu = openMenu()).has_value(); }, kWaitMs))
            return std::nullopt;
        return menu;
    }

    // Entries, top to bottom: "Zelora Hakkında", separator, "Güncelle", "Grafik", "Ayarlar…",
    // separator, "Kapat". A separator is a fraction of an entry's height, so "Güncelle" takes the
    // menu's height from about a quarter to about two fifths: a third of the way down is in it.
    enum class MenuEntry { About, Update, Close };
    void chooseFromMenu(QPoint at, MenuEntry entry)
    {
        const std::optional<QRect> menu = rightClickForMenu(at);
        ASSERT_TRUE(menu) << "the context menu did not open";
        const int y = entry == MenuEntry::About ? menu->top() + 10
            : entry == MenuEntry::Update        ? menu->top() + menu->height() / 3
                                                : menu->bottom() - 10;
        x->click({menu->center().x(), y}, 1);
        parkPointer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !openMenu(); }, kWaitMs))
            << "the menu stayed open";
    }

    std::optional<QRect> visibleHint() const
    {
        for (qulonglong candidate : x->visibleWindows(zelora->processId())) {
            if (x->windowType(candidate).contains(QLatin1String("TOOLTIP")))
                return x->geometry(candidate);
        }
        return std::nullopt;
    }

    // The picture of the hint window that shows while the pointer rests over a text; null if
    // none shows. The hint is gone again when this returns.
    QImage hintOver(const QRect &text)
    {
        x->moveMouse(onWindow(text) - QPoint(2, 2));
        x->moveMouse(onWindow(text));
        QImage picture;
        const bool shown = QTest::qWaitFor(
            [&] {
                const std::optional<QRect> hint = visibleHint();
                picture = hint ? x->grab().copy(*hint) : QImage();
                // Painted once it holds more than one colour.
                return !picture.isNull()
                    && picture.pixel(0, 0) != picture.pixel(picture.rect().center());
            },
            kWaitMs);
        parkPointer();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !visibleHint(); }, kWaitMs));
        return shown ? picture : QImage();
    }

    void update() { chooseFromMenu(onWindow(kEurBuy), MenuEntry::Update); }

    bool waitForExit()
    {
        return QTest::qWaitFor([&] { return zelora->state() == QProcess::NotRunning; }, kWaitMs);
    }

    QString savedSettings() const
    {
        return QString::fromUtf8(home.bytes());
    }

    SettingsHome home;
    ScriptedServer site {counterReply()};
    Reply quoteReply;
    std::unique_ptr<XSession> x;
    std::unique_ptr<ZeloraProcess> zelora;
    qulonglong window = 0;
    qint64 startedMs = 0;
    qint64 shownMs = 0;
    // A moment when the window was certainly not mapped yet: the last query that did not see it
    // began then. (When it was seen first is known only up to the poll, however late that was.)
    qint64 unmappedAtMs = 0;
    QImage initialBoard;
    QImage lastBoard;
};

// Tests that need a window manager: openbox runs on their server.
class ZeloraUnderWindowManager : public ZeloraDesktop
{
protected:
    WindowManager windowManager() const override { return WindowManager::Openbox; }
};

TEST_F(ZeloraDesktop, FirstStartShowsTheCentredBoardAndFetchesOneSecondLater)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QImage initial = initialBoard;

    const QRect rect = windowRect();
    EXPECT_EQ(rect.size(), QSize(256, 180));
    EXPECT_EQ(x->windowTitle(window), QStringLiteral("Zelora"));
    const QPoint centred((1280 - 256) / 2, (1024 - 180) / 2);
    EXPECT_LE((rect.topLeft() - centred).manhattanLength(), 2) << rect.x() << "," << rect.y();
    EXPECT_TRUE(showsIndicators(initial, kInitialIndicators));

    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestCount(kQuotePath) > 0; }, kWaitMs));
    const qint64 arrived = monotonicMs(quoteRequests(site).front().arrived);
    // Bounds that hold on any machine: the start-up timer is precise, so it never fires before
    // its second, and it starts after the process did; the request arrives after the window was
    // mapped. The arrival is noted when this process gets to it, which only makes it later.
    EXPECT_GE(arrived - startedMs, 1000);
    EXPECT_GT(arrived, unmappedAtMs) << "a quote request came before the window was shown";
    // About a second after the window shows; the room up to five seconds is for a machine so
    // busy that the widget waits its turn for seconds.
    EXPECT_LE(arrived - shownMs, 5000) << "the window showed at " << shownMs - startedMs << " ms";

    ASSERT_TRUE(
        waitForBoard([](const QImage &shot) { return showsIndicators(shot, kPageAIndicators); }));
    EXPECT_NE(lastBoard.copy(kPrices), initial.copy(kPrices));
    EXPECT_NE(lastBoard.copy(kStatusLine), initial.copy(kStatusLine));
    EXPECT_FALSE(showsBusyIndicator(lastBoard));

    // The counter went out with the quote request, with the maker's site as referer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestLog().size() >= 2; }, kWaitMs));
    ASSERT_EQ(site.requestLog().size(), 2);
    const std::string referer
        = "\r\nReferer: http://" + site.hostPort().toStdString() + "/?ref=windows64\r\n";
    for (const ScriptedServer::Request &request : site.requestLog()) {
        const bool counter = request.bytes.starts_with("GET /swidget/zeloratakip.gif ");
        EXPECT_TRUE(counter || request.bytes.starts_with("GET /altin/?rand=")) << request.bytes;
        EXPECT_EQ(request.bytes.find(referer) != std::string::npos, counter) << request.bytes;
    }
}

TEST_F(ZeloraDesktop, BusyIndicatorSpinsWhileTheQuoteIsPendingAndUpdateSendsNoSecondOne)
{
    serveQuotes(heldFirst(pageReply(pageA())));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == 1; }, kWaitMs));

    const QImage first = board();
    ASSERT_TRUE(showsBusyIndicator(first));
    EXPECT_TRUE(waitForBoard([&](const QImage &shot) {
        return shot.copy(kBusyIndicator) != first.copy(kBusyIndicator);
    })) << "the busy indicator stands still";

    // The counter of the first refresh has returned, so "Güncelle" sends a new counter request
    // but no second quote request while the first is pending.
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestLog().size() == 3; }, kWaitMs));
    EXPECT_EQ(site.requestCount(kQuotePath), 1);

    site.releaseHeld();
    EXPECT_TRUE(waitForBoard([](const QImage &shot) {
        return showsIndicators(shot, kPageAIndicators) && !showsBusyIndicator(shot);
    }));
}

TEST_F(ZeloraDesktop, ShowsThePricesOfTheDemoFeed)
{
    QProcess demoFeed;
    demoFeed.start(kDemoFeedBinary, {QStringLiteral("--port"), QStringLiteral("0")});
    QString host;
    const QRegularExpression listening(QStringLiteral("http://(127\\.0\\.0\\.1:\\d+)/"));
    QByteArray announced;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            announced += demoFeed.readAllStandardOutput();
            host = listening.match(QString::fromUtf8(announced)).captured(1);
            return !host.isEmpty();
        },
        kWaitMs));

    QProcessEnvironment env = environment();
    env = zelora::test::withHosts(env, host);
    ASSERT_NO_FATAL_FAILURE(startZelora(env));
    const QImage &initial = initialBoard;
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return !showsBusyIndicator(shot) && shot.copy(kPrices) != initial.copy(kPrices);
    }));
    EXPECT_NE(lastBoard.copy(kStatusLine), initial.copy(kStatusLine));

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ToolRun once = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(once.exitCode, 0) << once.out.data();
    EXPECT_TRUE(once.out.contains("StatusText\tSon Güncelleme ")) << once.out.data();
    demoFeed.kill();
    demoFeed.waitForFinished();
}

TEST_F(ZeloraDesktop, RightPressOpensTheMenuAtThePointerExceptOnTheButtons)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    struct Case
    {
        const char *place;
        QRect area;
        bool opensMenu;
    };
    const Case cases[] = {
        {"euro buy price", kEurBuy, true},           {"status line", kStatusLine, true},
        {"gold indicator", kGoldSymbol, true},       {"close button", kCloseButton, false},
        {"minimize button", kMinimizeButton, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        const QPoint pointer = onWindow(c.area);
        x->moveMouse(pointer);
        x->press(3);
        // Opens on the press, before the button is released.
        const bool opened
            = QTest::qWaitFor([&] { return openMenu().has_value(); }, c.opensMenu ? kWaitMs : 700);
        const std::optional<QRect> menu = openMenu();
        x->release(3);
        EXPECT_EQ(opened, c.opensMenu);
        if (!menu)
            continue;
        EXPECT_LE((menu->topLeft() - pointer).manhattanLength(), 4)
            << "menu at " << menu->x() << "," << menu->y();
        EXPECT_TRUE(openMenu().has_value()) << "the release closed the menu";
        x->keys({QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !openMenu(); }, kWaitMs));
    }
    EXPECT_EQ(zelora->state(), QProcess::Running);
}

// The texts take no input, yet their hints show, and a hint changed by an update shows next time.
TEST_F(ZeloraDesktop, HintsShowOverTextsAndFollowTheBoard)
{
    serveQuotes(heldFirst(pageReply(pageA())));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QImage unchanged = hintOver(kGoldSymbol);
    ASSERT_FALSE(unchanged.isNull()) << "no hint over the gold indicator";
    EXPECT_FALSE(hintOver(kEurBuy).isNull()) << "no hint over the euro buy price";

    site.releaseHeld();
    ASSERT_TRUE(
        waitForBoard([](const QImage &shot) { return showsIndicators(shot, kPageAIndicators); }));
    const QImage rising = hintOver(kGoldSymbol);
    ASSERT_FALSE(rising.isNull()) << "no hint over the gold indicator after the update";
    EXPECT_NE(rising, unchanged);
}

TEST_F(ZeloraDesktop, UpdateFromTheMenuFetchesAgainWithAnotherRandomNumber)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_TRUE(
        waitForBoard([](const QImage &shot) { return showsIndicators(shot, kPageAIndicators); }));
    serveQuotes(pageReply(pageB()));
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == 2; }, kWaitMs));
    const std::vector<ScriptedServer::Request> quotes = quoteRequests(site);
    EXPECT_NE(quotes.at(0).target, quotes.at(1).target);
    EXPECT_TRUE(
        waitForBoard([](const QImage &shot) { return showsIndicators(shot, kPageBIndicators); }));
}

TEST_F(ZeloraDesktop, FailuresKeepThePricesStopTheIndicatorAndRecover)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QImage connecting = initialBoard.copy(kStatusLine);
    const auto settled = [&](const QImage &shot) {
        return !showsBusyIndicator(shot) && shot.copy(kStatusLine) != connecting;
    };
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return settled(shot) && showsIndicators(shot, kPageAIndicators);
    }));
    QImage success = lastBoard;

    // Down: the connection is refused.
    site.stopListening();
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return settled(shot) && shot.copy(kStatusLine) != success.copy(kStatusLine);
    }));
    const QImage failed = lastBoard.copy(kStatusLine);
    EXPECT_EQ(lastBoard.copy(kPrices), success.copy(kPrices));
    EXPECT_TRUE(showsIndicators(lastBoard, kPageAIndicators));

    // Back up with other prices: the board follows again.
    ASSERT_TRUE(site.listenAgain());
    serveQuotes(pageReply(pageB()));
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return settled(shot) && showsIndicators(shot, kPageBIndicators);
    }));
    EXPECT_NE(lastBoard.copy(kStatusLine), failed);
    success = lastBoard;

    // 404: the same status as a refused connection, the prices stay.
    serveQuotes(notFound());
    const int before = site.requestCount(kQuotePath);
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == before + 1; }, kWaitMs));
    ASSERT_TRUE(waitForBoard(
        [&](const QImage &shot) { return settled(shot) && shot.copy(kStatusLine) == failed; }));
    EXPECT_EQ(lastBoard.copy(kPrices), success.copy(kPrices));

    // A page without the quotes: an error status, the prices stay.
    serveQuotes(pageReply(pageA()));
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return settled(shot) && showsIndicators(shot, kPageAIndicators);
    }));
    success = lastBoard;
    serveQuotes(pageWithoutQuotesReply());
    ASSERT_NO_FATAL_FAILURE(update());
    ASSERT_TRUE(waitForBoard([&](const QImage &shot) {
        return settled(shot) && shot.copy(kStatusLine) != success.copy(kStatusLine);
    }));
    EXPECT_EQ(lastBoard.copy(kPrices), success.copy(kPrices));
    EXPECT_TRUE(showsIndicators(lastBoard, kPageAIndicators));
}

// The exact status texts of the same failures, from the window-less mode.
TEST(ZeloraOnce, ReportsEachFailureWithItsStatusAndExitCode)
{
    struct Case
    {
        const char *situation;
        Reply reply;
        bool down;
        int exitCode;
        QByteArray status;
    };
    const Case cases[] = {
        {"404", notFound(), false, 1, "StatusText\tHata Oluştu\n"},
        {"server down", pageReply(pageA()), true, 1, "StatusText\tHata Oluştu\n"},
        {"no marker", pageWithoutQuotesReply(), false, 2, "StatusText\tHata Oluştu \n"},
        {"good page", pageReply(pageA()), false, 0, "StatusText\tSon Güncelleme "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        ScriptedServer site {counterReply()};
        site.route(kQuotePath, c.reply);
        if (c.down)
            site.stopListening();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env = zelora::test::withHosts(env, site.hostPort());
        const ToolRun run = runZelora({QStringLiteral("--once")}, env);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const qsizetype status = run.out.indexOf("StatusText\t");
        ASSERT_GE(status, 0) << run.out.data();
        EXPECT_EQ(run.out.mid(status, c.status.size()), c.status);
        // The failures leave the prices of a fresh board.
        EXPECT_EQ(run.out.startsWith("EurBuyText\t0,0000\t"), c.exitCode != 0) << run.out.data();
    }
}

// With the quote site down the counter request fails at the same moment, so its worker is often
// still finishing while the process ends; the end must stay clean every time.
TEST(ZeloraOnce, EndsCleanlyWhileTheCounterWorkerIsStillFinishing)
{
    ScriptedServer site {counterReply()};
    site.stopListening();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env = zelora::test::withHosts(env, site.hostPort());
    for (int run = 1; run <= 25; ++run) {
        const ToolRun once = runZelora({QStringLiteral("--once")}, env);
        ASSERT_EQ(once.exitCode, 1) << "run " << run << " ended abnormally";
    }
}

TEST_F(ZeloraDesktop, DragMovesTheWindowTheCloseButtonSavesAndARestartReopensThere)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QRect start = windowRect();

    // A press on the close button neither drags nor, released elsewhere, closes.
    x->drag(onWindow(kCloseButton), onWindow(kCloseButton) + QPoint(60, 60));
    EXPECT_EQ(windowRect(), start);
    EXPECT_EQ(zelora->state(), QProcess::Running);

    x->drag(onWindow(kEurBuy), onWindow(kEurBuy) + QPoint(-150, 120));
    parkPointer();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return windowRect().topLeft() == start.topLeft() + QPoint(-150, 120); }, kWaitMs))
        << "window at " << windowRect().x() << "," << windowRect().y();
    const QPoint moved = windowRect().topLeft();
    EXPECT_EQ(windowRect().size(), QSize(256, 180));

    x->click(onWindow(kCloseButton), 1);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(zelora->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelora->exitCode(), 0);
    EXPECT_EQ(savedSettings(), expectedSettings(moved));

    ASSERT_NO_FATAL_FAILURE(startZelora());
    EXPECT_EQ(windowRect().topLeft(), moved);
}

// The about window runs a modal loop of its own; a termination signal still ends the program at
// once, with the position saved, as it does when the board alone is open.
TEST_F(ZeloraDesktop, TerminationSignalWhileTheAboutWindowIsOpenSavesAndExits)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QPoint moved = windowRect().topLeft() + QPoint(-60, 40);
    x->drag(onWindow(kPanelBackground), onWindow(kPanelBackground) + QPoint(-60, 40));
    parkPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowRect().topLeft() == moved; }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(onWindow(kEurBuy), MenuEntry::About));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !x->visibleWindowsNamed(QStringLiteral("^Zelora Hakkında$")).isEmpty(); },
        kWaitMs));

    zelora->terminate(); // SIGTERM
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(zelora->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelora->exitCode(), 0);
    EXPECT_EQ(savedSettings(), expectedSettings(moved));
}

// Run from a file of another name: the title and the settings path still say Zelora.
TEST_F(ZeloraDesktop, CloseFromTheMenuSavesThePosition)
{
    const QString renamed = home.configHome() + QStringLiteral("/piyasa-ekrani");
    ASSERT_TRUE(QFile::copy(zeloraProgram(), renamed));
    home.write(expectedSettings({70, 50}).toUtf8());

    ASSERT_NO_FATAL_FAILURE(startZelora(environment(), renamed));
    EXPECT_EQ(x->windowTitle(window), QStringLiteral("Zelora"));
    EXPECT_EQ(windowRect().topLeft(), QPoint(70, 50));
    x->drag(onWindow(kPanelBackground), onWindow(kPanelBackground) + QPoint(33, 44));
    parkPointer();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return windowRect().topLeft() == QPoint(103, 94); }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(onWindow(kStatusLine), MenuEntry::Close));
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(zelora->exitCode(), 0);
    EXPECT_EQ(savedSettings(), expectedSettings({103, 94}));
}

TEST_F(ZeloraDesktop, ClickOnATransparentCornerReachesTheWindowBelow)
{
    // A window of our own under the widget's top-left corner, which logs the presses it gets.
    const QPoint centred((1280 - 256) / 2, (1024 - 180) / 2);
    QProcess target;
    target.setProcessEnvironment(x->environment());
    target.start(QStringLiteral(E2E_X11_HELPER),
                 {QStringLiteral("target"), QString::number(centred.x() - 40),
                  QString::number(centred.y() - 40), QStringLiteral("120"), QStringLiteral("240")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !x->visibleWindowsNamed(QStringLiteral("^e2e click target$")).isEmpty(); },
        kWaitMs));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    QByteArray presses;
    const auto pressesSoFar = [&] {
        presses += target.readAllStandardOutput();
        return presses;
    };

    // On the panel the widget takes the click; the window below sees nothing.
    x->click(onWindow(kPanelBackground), 1);
    const QPoint corner = onWindow(kTransparentCorner);
    x->click(corner, 1);
    const QByteArray expected
        = QStringLiteral("press %1 %2\n").arg(corner.x()).arg(corner.y()).toLatin1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressesSoFar().isEmpty(); }, kWaitMs));
    EXPECT_EQ(pressesSoFar(), expected);
    EXPECT_EQ(windowRect().topLeft(), centred);
    target.kill();
    target.waitForFinished();
}

TEST_F(ZeloraUnderWindowManager, MinimizeHidesTheWindowAndRestoringShowsItInPlace)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QRect before = windowRect();
    x->click(onWindow(kMinimizeButton), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x->windowState(window) == QLatin1String("Iconic"); }, kWaitMs))
        << "state " << x->windowState(window).toStdString();
    EXPECT_TRUE(x->visibleWindowsNamed(QStringLiteral("^Zelora$")).isEmpty());

    x->xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return x->windowState(window) == QLatin1String("Normal"); },
                                kWaitMs));
    EXPECT_EQ(windowRect(), before);
    EXPECT_TRUE(
        waitForBoard([](const QImage &shot) { return showsIndicators(shot, kPageAIndicators); }));
}

TEST_F(ZeloraUnderWindowManager, AboutOpensCentredEachTime)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QPoint screenCentre = QRect(0, 0, 1280, 1024).center();
    std::optional<QRect> firstPlace;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(onWindow(kEurBuy), MenuEntry::About));
        qulonglong about = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<qulonglong> found
                    = x->visibleWindowsNamed(QStringLiteral("^Zelora Hakkında$"));
                about = found.isEmpty() ? 0 : found.constFirst();
                return about != 0;
            },
            kWaitMs));
        std::optional<QRect> place;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (place = x->geometry(about)).has_value(); }, kWaitMs));
        EXPECT_EQ(place->size(), QSize(285, 175));
        // The frame's title bar shifts the client area down a little from the exact middle.
        EXPECT_EQ(x->windowTitle(about), QStringLiteral("Zelora Hakkında"));
        EXPECT_LE(qAbs(place->center().x() - screenCentre.x()), 2);
        EXPECT_LE(qAbs(place->center().y() - screenCentre.y()), 30);
        if (firstPlace) {
            EXPECT_EQ(*place, *firstPlace);
        }
        firstPlace = place;

        // Dragged away, then closed: the next opening is centred again.
        x->xdotool({QStringLiteral("windowmove"), QString::number(about), QStringLiteral("30"),
                    QStringLiteral("40")});
        x->xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(about)});
        x->keys({QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return x->visibleWindowsNamed(QStringLiteral("^Zelora Hakkında$")).isEmpty(); },
            kWaitMs));
    }
    EXPECT_EQ(zelora->state(), QProcess::Running);
}

// A window manager that moves windows itself grabs the pointer for a move from the press that
// starts it: were the first press on a price to start one, the second press of a double click
// would go to the window manager. Real clicks through the X server, not events sent to the widget.
TEST_F(ZeloraUnderWindowManager, DoubleClickOnAPriceOpensItsChartAndADragStillMovesTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QPoint start = windowRect().topLeft();
    x->moveMouse(onWindow(kEurBuy));
    // Well inside any double-click interval, however busy the machine.
    x->xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    const qulonglong chart
        = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora — Euro$"), kWaitMs);
    ASSERT_NE(chart, 0u) << "the double click opened no chart window";
    EXPECT_EQ(windowRect().topLeft(), start) << "the double click moved the board";
    x->xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(chart)});
    x->keys({QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return x->visibleWindowsNamed(QStringLiteral("^Zelora — Euro$")).isEmpty(); },
        kWaitMs));

    // Pressed on the same price and dragged, the board follows the pointer.
    const QPoint offset(-150, 120);
    parkPointer(); // xdotool waits for a move to where the pointer already is for ever
    x->drag(onWindow(kEurBuy), onWindow(kEurBuy) + offset);
    parkPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowRect().topLeft() == start + offset; }, kWaitMs))
        << "board at " << windowRect().x() << "," << windowRect().y();
    EXPECT_TRUE(x->visibleWindowsNamed(QStringLiteral("^Zelora — Euro$")).isEmpty())
        << "the drag opened a chart";
}

} // namespace
