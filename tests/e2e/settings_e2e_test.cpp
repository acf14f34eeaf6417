// The settings window of the built widget under a window manager: opened by keys, every choice made
// over the real AT-SPI bus, its effect seen from outside, and kept across a restart.
#include "tests/e2e/atspi_session.h"
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/process_run.h"
#include "tests/support/zelora_launch.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace zelora::test;


// Generous for a busy two-core machine; a healthy run takes a fraction of it.
constexpr int kWaitMs = 20000;

class ZeloraSettingsWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp ends the test before its body runs, so no test ever starts
        // without a home, an X session and a bus.
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        // The accessibility bus is built from the X session's environment, so the X session has to
        // exist first.
        bus = std::make_unique<AtSpiSession>(x->environment());
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        const QByteArray page = fixture(QStringLiteral("app/three_quotes.html"));
        // Both loopback servers route the same page, and both count their requests on kQuotePath;
        // the test tells the two sources apart only by which server's count grows.
        site.route(kQuotePath, pageReply(page));
        ownSource.route(kQuotePath, pageReply(page));
    }

    // The quote host comes from the build or the file: the environment names only the others.
    QProcessEnvironment environment() const
    {
        // Built fresh on each call from the bus environment, the settings home and `site`, so the
        // first and second start and the snapshot all get the same variables.
        QProcessEnvironment env = zeloraEnvironment(bus->environment(), home, site.hostPort());
        env.remove(QStringLiteral("ZELORA_QUOTE_HOST"));
        return env;
    }

    void startZelora()
    {
        // Replaces any earlier process object; the test calls this twice, the second time only
        // after the first widget has finished.
        zelora = zelora::test::startZelora(environment());
        ASSERT_EQ(zelora->state(), QProcess::Running);
        // The window id is kept for netWmState and for focusing the widget before keys are sent.
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
        app = bus->waitForApplication(QStringLiteral("Zelora"), kWaitMs);
        ASSERT_FALSE(app.isNull()) << "Zelora did not appear on the accessibility bus";
    }

    // Polls bus->find until the object turns up or kWaitMs passes; on timeout it records a
    // non-fatal failure with a dump of the app's tree and returns a default AtSpiObject, so the
    // caller goes on.
    AtSpiObject waitFor(const QString &roleName, const QString &name) const
    {
        std::optional<AtSpiObject> found;
        const bool appeared = QTest::qWaitFor(
            [&] { return (found = bus->find(app, roleName, name)).has_value(); }, kWaitMs);
        EXPECT_TRUE(appeared) << roleName.toStdString() << " " << name.toStdString() << "\n"
                              << bus->dump(app).toStdString();
        return found.value_or(AtSpiObject());
    }

    void press(const AtSpiObject &object) const
    {
        const QStringList actions = bus->actionNames(object);
        // "Press" is preferred; "Toggle" is the fallback for controls whose action list has no
        // Press, and the failure message lists the actions found.
        qsizetype index = actions.indexOf(QStringLiteral("Press"));
        if (index < 0)
            index = actions.indexOf(QStringLiteral("Toggle"));
        ASSERT_GE(index, 0) << actions.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(bus->doAction(object, int(index)));
    }

    QString netWmState() const
    {
        // xprop prints the window's _NET_WM_STATE atoms by name, so a substring test on its output
        // is enough.
        const ProcessRun run = runProcess(
            QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")},
            x->environment());
        return QString::fromUtf8(run.out);
    }

    QByteArray settingsFile() const
    {
        return home.exists() ? home.bytes() : QByteArray("<none>");
    }

    SettingsHome home;
    ScriptedServer site {counterReply()};
    ScriptedServer ownSource {counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<AtSpiSession> bus;
    std::unique_ptr<ZeloraProcess> zelora;
    qulonglong window = 0;
    AtSpiObject app;
};

TEST_F(ZeloraSettingsWindow, EveryChoiceAppliesAtOnceIsSavedAndOutlivesARestart)
{
    // An ASSERT inside startZelora only returns from that helper, so this wrapper is what stops
    // the test.
    ASSERT_NO_FATAL_FAILURE(startZelora());
    // --sync waits until the focus has moved, so the keys that follow reach the widget's window.
    x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    x->keys({QStringLiteral("shift+F10"), QStringLiteral("Down"), QStringLiteral("Down"),
             QStringLiteral("Return")});
    // The window title is the only check that this key path opened the settings.
    ASSERT_NE(x->waitForVisibleWindowNamed(QStringLiteral("^Zelora Ayarları$"), kWaitMs), 0ull)
        << "Shift+F10, Down, Down, Enter did not open the settings window";

    press(waitFor(QStringLiteral("radio button"), QStringLiteral("Her zaman üstte")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return netWmState().contains(QStringLiteral("_NET_WM_STATE_ABOVE")); }, kWaitMs))
        << netWmState().toStdString();

    // The opacity has no effect that can be seen from outside here; it shows up later as
    // opacity="60" in the file and as the alpha of the offscreen snapshot.
    EXPECT_TRUE(bus->setCurrentValue(
        waitFor(QStringLiteral("slider"), QStringLiteral("Arka plan opaklığı")), 60));

    const QString autostart
        = home.configHome() + QStringLiteral("/autostart/org.zelora.Zelora.desktop");
    press(waitFor(QStringLiteral("check box"), QStringLiteral("Oturum açılınca başlat")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(autostart); }, kWaitMs));
    QFile entry(autostart);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The Exec line must be a whole line, with the program path in quotes.
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"" + zeloraProgram().toUtf8() + "\"\n"));

    const QString source = QStringLiteral("http://") + ownSource.hostPort();
    // The text is set over AT-SPI rather than typed, so no key events reach the field.
    EXPECT_TRUE(bus->setTextContents(
        waitFor(QStringLiteral("text"), QStringLiteral("Adres")), source));
    // A typed source is used once the editing ends: here by closing the window with Escape.
    const auto settingsWindow
        = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora Ayarları$"), kWaitMs);
    // The settings window gets the focus so Escape closes it and not the widget.
    x->xdotool(
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(settingsWindow)});
    x->keys({QStringLiteral("Escape")});

    // Exact bytes with CRLF endings; the autostart choice is not in this file, because it lives
    // only in the desktop entry.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                                "  <window layer=\"above\"/>\r\n  <look opacity=\"60\"/>\r\n"
                                "  <source quote=\""
        + source.toUtf8() + "\"/>\r\n</config>\r\n";
    // Polled, because the save may come after the window closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settingsFile() == expected; }, kWaitMs))
        << settingsFile().toStdString();

    // The next refresh goes to the new source.
    x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    x->keys({QStringLiteral("F5")});
    // At least one: an automatic retry of the start's failed request may reach it first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownSource.requestCount(kQuotePath) >= 1; }, kWaitMs));

    // Closing the widget closes both windows and exits 0.
    zelora->terminate();
    // Fatal, so the restart never overlaps a widget that is still running.
    ASSERT_TRUE(zelora->waitForFinished(kWaitMs));
    EXPECT_EQ(zelora->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelora->exitCode(), 0);

    // A restart keeps every choice: the layer, the source of the first refresh, the body's look.
    const int beforeRestart = ownSource.requestCount(kQuotePath);
    ASSERT_NO_FATAL_FAILURE(startZelora());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return netWmState().contains(QStringLiteral("_NET_WM_STATE_ABOVE")); }, kWaitMs))
        << netWmState().toStdString();
    // Exactly one more: the restarted widget's first refresh goes to the saved source and not to
    // `site`.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ownSource.requestCount(kQuotePath) == beforeRestart + 1; }, kWaitMs));
    zelora->terminate();
    ASSERT_TRUE(zelora->waitForFinished(kWaitMs));
    EXPECT_TRUE(QFile::exists(autostart));

    QProcessEnvironment offscreen = environment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QByteArray before = settingsFile();
    const QString picture = home.configHome() + QStringLiteral("/snapshot.png");
    // The offscreen platform lets the snapshot run without a window; its picture goes into the
    // settings home.
    const ProcessRun snapshot = runZelora({QStringLiteral("--snapshot"), picture}, offscreen);
    ASSERT_EQ(snapshot.exitCode, 0) << snapshot.err.toStdString();
    EXPECT_EQ(settingsFile(), before) << "--snapshot never writes the settings";
    // Two more than the baseline: one request from the restarted widget and one from the snapshot.
    // Below it, 60 % of 255 gives 153, checked within 2.
    EXPECT_EQ(ownSource.requestCount(kQuotePath), beforeRestart + 2) << "--snapshot reads the source";
    // A plain spot of the body, left of the pictures: 60 % of full alpha.
    EXPECT_NEAR(qAlpha(QImage(picture).pixel(10, 100)), 153, 2);
}

} // namespace
