// The built widget as a screen reader and a keyboard user meet it: read over the real AT-SPI bus
// of a private D-Bus session, pressed through it, and driven with real keys on a private X server.
#include "tests/e2e/atspi_session.h"
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace zelora::test;


// Generous for a busy two-core machine; a healthy run takes a fraction of it.
constexpr int kWaitMs = 20000;

// The page the quote site serves at kQuotePath, read from the test fixtures; the busy-indicator
// test serves it held back.
QByteArray threeQuotesPage()
{
    return zelora::test::fixture(QStringLiteral("app/three_quotes.html"));
}

// Each test gets its own X server with no window manager, a private session and accessibility bus,
// and a scripted quote site; the widget is started by the test itself, so a test can change the
// site's route first.
class ZeloraAccessibility : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::None);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        // The bus takes the X session's environment, so x must exist first; the widget later
        // inherits both the display and the buses from bus->environment().
        bus = std::make_unique<AtSpiSession>(x->environment());
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        // IndicatorIsBusyWhileAnUpdateRuns replaces this route before starting the widget.
        site.route(kQuotePath, pageReply(threeQuotesPage()));
    }

    // Starts the widget and waits until its window is mapped and it is on the accessibility bus.
    void startZelora()
    {
        x->moveMouse({1270, 1010}); // no hint window over the board
        // The environment joins the private buses and display with the settings home and the
        // site's host and port.
        zelora = zelora::test::startZelora(
            zeloraEnvironment(bus->environment(), home, site.hostPort()));
        ASSERT_EQ(zelora->state(), QProcess::Running);
        // The mapped window is awaited first, then the application on the bus; a window id of 0
        // means none appeared.
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
        app = bus->waitForApplication(QStringLiteral("Zelora"), kWaitMs);
        ASSERT_FALSE(app.isNull()) << "Zelora did not appear on the accessibility bus";
    }

    // The object with this role and name in the application, once it is there.
    AtSpiObject waitFor(const QString &roleName, const QString &name)
    {
        // qWaitFor re-runs find until it gives a value or kWaitMs runs out; on timeout a null
        // object is returned, and queries on it answer empty.
        std::optional<AtSpiObject> found;
        const bool there = QTest::qWaitFor(
            [&] { return (found = bus->find(app, roleName, name)).has_value(); }, kWaitMs);
        EXPECT_TRUE(there) << "no " << roleName.toStdString() << " named " << name.toStdString();
        return found.value_or(AtSpiObject());
    }

    // Polls the tree and checks only the first status bar it reaches; the update counts as done
    // once that bar's text starts with "Son Güncelleme ".
    bool waitForUpdate()
    {
        return QTest::qWaitFor(
            [&] {
                for (const AtSpiObject &object : bus->descendants(app)) {
                    if (bus->roleName(object) == QLatin1String("status bar"))
                        return bus->text(object).value_or(QString()).startsWith(
                            QString::fromUtf8("Son Güncelleme "));
                }
                // No status bar exists yet.
                return false;
            },
            kWaitMs);
    }

    // An empty QRect when the X session gives no geometry.
    QRect windowRect() const { return x->geometry(window).value_or(QRect()); }

    // The rect of an open menu of the widget's process, or nullopt when none is open; tests poll
    // it both ways.
    std::optional<QRect> openMenu() const { return x->openMenu(zelora->processId(), window); }

    // --sync makes xdotool wait until focus has moved, so the keys that follow reach the widget.
    void focusTheWidget() const
    {
        x->xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    }

    // Writes what the test read, for the record and for reading a failure.
    void keepTree(const QString &tree, const QString &fileName) const
    {
        // E2E_ARTIFACTS is a directory given at build time; a file that fails to open is skipped
        // without an error.
        QDir().mkpath(QStringLiteral(E2E_ARTIFACTS));
        QFile file(QStringLiteral(E2E_ARTIFACTS "/") + fileName);
        if (file.open(QIODevice::WriteOnly))
            file.write(tree.toUtf8());
    }

    // The settings file's bytes, compared in full once the widget has exited.
    QString savedSettings() const
    {
        return QString::fromUtf8(home.bytes());
    }

    // Members are destroyed in reverse order, so the widget process goes before the buses, the X
    // server, the site and the settings home.
    SettingsHome home;
    ScriptedServer site {counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<AtSpiSession> bus;
    std::unique_ptr<ZeloraProcess> zelora;
    // Stays 0 until startZelora finds the window.
    qulonglong window = 0;
    AtSpiObject app;
};

// Reads every item on the board after one update, then presses Kapat through AT-SPI and checks
// that the widget exits cleanly having saved its window position.
TEST_F(ZeloraAccessibility, TheBoardReadsOutAfterAnUpdateAndKapatClosesWithThePositionSaved)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    // Found early, while the update may still be running, so it can be checked as idle afterwards.
    const AtSpiObject indicator
        = waitFor(QStringLiteral("animation"), QString::fromUtf8("Güncelleniyor"));
    // On failure the message is the whole tree as read.
    ASSERT_TRUE(waitForUpdate()) << bus->dump(app).toStdString();
    const QString tree = bus->dump(app);
    keepTree(tree, QStringLiteral("accessibility-tree.txt"));

    struct Reading
    {
        const char *role;
        const char *name;
        const char *text; // nullptr: no Text interface
        QPoint at; // on the window
    };
    // Positions are offsets from the window's top-left corner; an entry whose text is null must
    // have no Text interface at all.
    const Reading board[] = {
        {"graphic", "Euro", nullptr, {15, 47}},
        {"label", "Euro Alış 3,9120", "3,9120", {56, 48}},
        {"label", "Euro Satış 3,9260", "3,9260", {139, 48}},
        {"label", "Değişiklik Yok", nullptr, {217, 48}},
        {"graphic", "Dolar", nullptr, {15, 80}},
        {"label", "Dolar Alış 3,5120", "3,5120", {56, 81}},
        {"label", "Dolar Satış 3,5190", "3,5190", {139, 81}},
        {"label", "Düşüyor (-0,31)", nullptr, {217, 81}},
        {"graphic", "Altın", nullptr, {15, 113}},
        {"label", "Altın Alış 145,68", "145,68", {56, 114}},
        {"label", "Altın Satış 1.234,50", "1.234,50", {139, 114}},
        {"label", "Yükseliyor (+1,5)", nullptr, {217, 114}},
        {"label", "Zelora", "Zelora", {39, 5}},
        {"push button", "Kapat", nullptr, {227, 10}},
        {"push button", "Simge Durumuna Küçült", nullptr, {208, 10}},
    };
    EXPECT_TRUE(bus->find(app, QStringLiteral("frame"), QStringLiteral("Zelora")))
        << "the board is a window to a screen reader";
    // The window's screen position from X; AT-SPI extents are compared in screen coordinates.
    const QPoint origin = windowRect().topLeft();
    for (const Reading &reading : board) {
        SCOPED_TRACE(reading.name);
        const std::optional<AtSpiObject> object
            = bus->find(app, QString::fromLatin1(reading.role), QString::fromUtf8(reading.name));
        ASSERT_TRUE(object) << tree.toStdString();
        const std::optional<QString> text = bus->text(*object);
        // The Text interface must be there exactly when the table gives a text.
        ASSERT_EQ(text.has_value(), reading.text != nullptr);
        if (reading.text) {
            EXPECT_EQ(text->toStdString(), reading.text);
        }
        EXPECT_EQ(bus->extents(*object).topLeft(), origin + reading.at)
            << "extents are in screen coordinates";
        EXPECT_TRUE(bus->hasState(*object, AtSpiState::Showing));
    }
    // Once the update is over, the indicator is neither busy nor shown.
    EXPECT_FALSE(bus->hasState(indicator, AtSpiState::Busy)) << "the update is over";
    EXPECT_FALSE(bus->hasState(indicator, AtSpiState::Showing));

    const AtSpiObject close = waitFor(QStringLiteral("push button"), QStringLiteral("Kapat"));
    const QStringList actions = bus->actionNames(close);
    // The action is looked up by its name rather than assumed to be at a fixed index.
    const qsizetype press = actions.indexOf(QStringLiteral("Press"));
    ASSERT_GE(press, 0) << actions.join(QLatin1Char(',')).toStdString();
    // DoAction's answer is not checked; success is judged by the process exiting.
    bus->doAction(close, int(press));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelora->state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(zelora->exitCode(), 0);
    // top takes the window's y and left its x, with CRLF line endings.
    EXPECT_EQ(savedSettings(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                             "  <window top=\"%1\" left=\"%2\"/>\r\n</config>\r\n")
                  .arg(origin.y())
                  .arg(origin.x()));
}

// heldFirst holds the first request until releaseHeld, so the indicator can be seen in the middle
// of an update.
TEST_F(ZeloraAccessibility, IndicatorIsBusyWhileAnUpdateRuns)
{
    site.route(kQuotePath, heldFirst(pageReply(threeQuotesPage())));
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const AtSpiObject indicator
        = waitFor(QStringLiteral("animation"), QString::fromUtf8("Güncelleniyor"));
    // The request has reached the site, so the update is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == 1; }, kWaitMs));
    EXPECT_TRUE(bus->hasState(indicator, AtSpiState::Busy));
    EXPECT_TRUE(bus->hasState(indicator, AtSpiState::Showing));
    site.releaseHeld();
    ASSERT_TRUE(waitForUpdate());
    // Polled, because the busy state may clear after the status text has already changed.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !bus->hasState(indicator, AtSpiState::Busy); }, kWaitMs));
}

TEST_F(ZeloraAccessibility, F5UpdatesAndMenuKeyOrShiftF10OpenTheMenuAtTheWidget)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_TRUE(waitForUpdate());
    focusTheWidget();
    // The count taken after the first update tells F5's request apart from the one made at
    // startup.
    const int before = site.requestCount(kQuotePath);
    x->keys({QStringLiteral("F5")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == before + 1; }, kWaitMs))
        << "F5 did not update";

    const QRect board = windowRect();
    // Both keys must open a menu whose top-left corner lies inside the widget's window, and Escape
    // must close it again.
    for (const char *keys : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(keys);
        x->keys({QString::fromLatin1(keys)});
        std::optional<QRect> menu;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = openMenu()).has_value(); }, kWaitMs))
            << "no menu opened";
        EXPECT_TRUE(board.contains(menu->topLeft())) << "the menu opens at the widget";
        x->keys({QStringLiteral("Escape")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !openMenu(); }, kWaitMs)) << "Escape";
    }

    // The entries by arrow keys and Enter: down over the separator to "Güncelle".
    const int beforeMenu = site.requestCount(kQuotePath);
    x->keys({QStringLiteral("Menu")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu().has_value(); }, kWaitMs));
    // Down moves from the first entry over the separator to Güncelle, and Return picks it.
    x->keys({QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !openMenu(); }, kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return site.requestCount(kQuotePath) == beforeMenu + 1; }, kWaitMs));
}

TEST_F(ZeloraAccessibility, AboutWindowReadsOutAndItsLinkTakesFocusWithTab)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    // Without focus, the Menu key would not reach the widget.
    focusTheWidget();
    // The menu opens on its first entry, "Zelora Hakkında".
    x->keys({QStringLiteral("Menu")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu().has_value(); }, kWaitMs));
    x->keys({QStringLiteral("Return")});
    // The link is named after the site's host and port; waiting for it also waits for the about
    // window.
    const AtSpiObject link = waitFor(QStringLiteral("link"), site.hostPort());
    const QString tree = bus->dump(app);
    keepTree(tree, QStringLiteral("about-tree.txt"));
    // Each of the three names passes as either a label or a graphic.
    for (const char *name : {"Zelora logosu", "Zelora", "Sürüm 6.0"})
        EXPECT_TRUE(bus->find(app, QStringLiteral("label"), QString::fromUtf8(name))
                    || bus->find(app, QStringLiteral("graphic"), QString::fromUtf8(name)))
            << name << "\n"
            << tree.toStdString();
    EXPECT_EQ(bus->text(link).value_or(QString()), site.hostPort());
    EXPECT_TRUE(bus->hasState(link, AtSpiState::Focusable));
    // The link must not be focused yet; the Tab below moves focus to it.
    EXPECT_FALSE(bus->hasState(link, AtSpiState::Focused));

    // Exactly one about window must be open; it is given focus explicitly so that Tab reaches it.
    const QList<qulonglong> about = x->visibleWindowsNamed(QString::fromUtf8("^Zelora Hakkında$"));
    ASSERT_EQ(about.size(), 1);
    x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                QString::number(about.constFirst())});
    x->keys({QStringLiteral("Tab")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return bus->hasState(link, AtSpiState::Focused); }, kWaitMs))
        << bus->dump(app).toStdString();
    // Escape closes the about window; its absence is polled from X.
    x->keys({QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return x->visibleWindowsNamed(QString::fromUtf8("^Zelora Hakkında$")).isEmpty(); },
        kWaitMs))
        << "Escape closes the about window";
}

} // namespace
