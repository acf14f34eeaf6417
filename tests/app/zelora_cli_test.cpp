// The zelora executable from the outside: its window-less modes, its exit statuses, and a clean
// end on SIGTERM with the position saved.
#include "tests/support/fixtures.h"
#include "tests/support/host_environment.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_server.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString kThreeQuotesFixture = QStringLiteral("app/three_quotes.html");
const QString kThreeQuotes = zelora::test::fixturePath(kThreeQuotesFixture);

struct ZeloraRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs zelora to its end (a hang or a crash fails the test) while this thread's event loop keeps
// any loopback server answering.
ZeloraRun runZelora(const QStringList &arguments, const QProcessEnvironment &environment = {},
                    const QByteArray &input = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rows of a settings file of the machine's user must not change what is printed.
    static const zelora::test::SettingsHome noSettings;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), noSettings.configHome());
    for (const QString &key : environment.keys())
        env.insert(key, environment.value(key));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const zelora::test::ProcessRun run
        = zelora::test::runProcess(zelora::test::zeloraProgram(), arguments, env, input);
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

QStringList boardLines(const ZeloraRun &run)
{
    return run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ZeloraCli, ReadPagePrintsTheBoard)
{
    const ZeloraRun run = runZelora({QStringLiteral("--read-page"), kThreeQuotes});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = boardLines(run);
    ASSERT_EQ(lines.size(), 10);
    const QStringList expected = {
        QStringLiteral("EurBuyText\t3,9120\t#FFEEEEEE\tEuro Alış"),
        QStringLiteral("EurSellText\t3,9260\t#FFFFFFFF\tEuro Satış"),
        QStringLiteral("EurSymbolText\t=\t#FFFFFF00\tDeğişiklik Yok"),
        QStringLiteral("UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış"),
        QStringLiteral("UsdSellText\t3,5190\t#FFFFFFFF\tDolar Satış"),
        QStringLiteral("UsdSymbolText\t▼\t#FFFF0000\tDüşüyor (-0.31)"),
        QStringLiteral("GoldBuyText\t145,68\t#FFEEEEEE\tAltın Alış"),
        QStringLiteral("GoldSellText\t1.234,50\t#FFFFFFFF\tAltın Satış"),
        QStringLiteral("GoldSymbolText\t▲\t#FF00FF00\tYükseliyor (+1.5)"),
    };
    EXPECT_EQ(lines.mid(0, 9), expected);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^StatusText\tSon Güncelleme \\d\\d\\D+\\d\\d$"))
                    .match(lines.at(9))
                    .hasMatch())
        << lines.at(9).toStdString();
}

TEST(ZeloraCli, ExitStatusTellsHowTheBoardEnded)
{
    const ZeloraRun fromStdin = runZelora({QStringLiteral("--read-page"), QStringLiteral("-")}, {},
                                          zelora::test::fixture(kThreeQuotesFixture));
    EXPECT_EQ(fromStdin.exitCode, 0);

    const ZeloraRun unreadable = runZelora({QStringLiteral("--read-page"), QStringLiteral("-")}, {},
                                           "<html>var $altinData = {};</html>");
    EXPECT_EQ(unreadable.exitCode, 2);
    EXPECT_EQ(boardLines(unreadable).last(), QStringLiteral("StatusText\tHata Oluştu "));
    EXPECT_EQ(boardLines(unreadable).first(),
              QStringLiteral("EurBuyText\t0,0000\t#FFEEEEEE\tEuro Alış"));

    EXPECT_EQ(runZelora({QStringLiteral("--no-such-option")}).exitCode, 64);
    EXPECT_EQ(
        runZelora({QStringLiteral("--once"), QStringLiteral("--read-page"), kThreeQuotes}).exitCode,
        64);
    EXPECT_EQ(runZelora({QStringLiteral("--help")}).exitCode, 0);
}

TEST(ZeloraCli, OnceFetchesThroughTheRealWorkers)
{
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
    server.route("/altin/",
                 {zelora::test::send(
                     zelora::test::okReply(zelora::test::fixtureText(kThreeQuotesFixture)))});
    const QProcessEnvironment env = zelora::test::withHosts({}, server.hostPort());
    const ZeloraRun ok = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(
        boardLines(ok).contains(QStringLiteral("UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış")));
    EXPECT_EQ(server.requestCount("/altin/?rand="), 1);

    server.route(
        "/altin/",
        {zelora::test::send("HTTP/1.0 301 Moved Permanently\r\nLocation: /baska/\r\n\r\n")});
    const ZeloraRun moved = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(moved.exitCode, 1);
    EXPECT_EQ(boardLines(moved).last(), QStringLiteral("StatusText\tHata Oluştu"));
    EXPECT_EQ(server.requestCount("/baska/"), 0);

    // A 200 answer that holds no quotes: the page's own status, and its own exit status.
    server.route("/altin/", {zelora::test::send(zelora::test::okReply("<html></html>"))});
    const ZeloraRun unreadable = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(unreadable.exitCode, 2);
    EXPECT_EQ(boardLines(unreadable).last(), QStringLiteral("StatusText\tHata Oluştu "));
}

// The proxies of the environment are for the public sources alone: the quote page and the counter
// are asked of their hosts directly. (Hosts that only a proxy could reach: a loopback host might be
// let through any proxy without a word.)
TEST(ZeloraCli, TheQuotePageIsNeverAskedThroughTheEnvironmentsProxy)
{
    zelora::test::ScriptedServer proxy {
        {zelora::test::send(zelora::test::okReply(zelora::test::fixtureText(kThreeQuotesFixture)))}};
    QProcessEnvironment env = zelora::test::withHosts({}, QStringLiteral("quote.invalid:80"));
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.insert(QString::fromLatin1(name), QStringLiteral("http://") + proxy.hostPort());
    const ZeloraRun run = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(proxy.requests().empty()) << proxy.requests().front();
}

// The rows chosen in the settings file, no word on its alert rules, and the file left as it was.
TEST(ZeloraCli, ReadPageAndOnceShowTheRowsOfTheSettingsFile)
{
    const zelora::test::SettingsHome home;
    const QByteArray settings
        = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
          "  <board row1=\"GLDGR\" row3=\"XYZ\"/>\r\n"
          "  <alerts>\r\n    <a1 side=\"x\"/>\r\n  </alerts>\r\n</config>\r\n";
    home.write(settings);
    const QProcessEnvironment env = zelora::test::zeloraEnvironment({}, home);
    const QStringList rows = {
        QStringLiteral("EurBuyText\t145,68\t#FFEEEEEE\tAltın Alış"),
        QStringLiteral("UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış"),
        QStringLiteral("GoldBuyText\t0,0000\t#FFEEEEEE\tXYZ Alış"),
    };

    const ZeloraRun read = runZelora({QStringLiteral("--read-page"), kThreeQuotes}, env);
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    // The window-less modes read no alert rule, so they tell nothing of an unreadable one.
    EXPECT_FALSE(read.err.contains(QStringLiteral("alert"))) << read.err.toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(boardLines(read).contains(row)) << row.toStdString();

    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
    server.route("/altin/",
                 {zelora::test::send(
                     zelora::test::okReply(zelora::test::fixtureText(kThreeQuotesFixture)))});
    const ZeloraRun once
        = runZelora({QStringLiteral("--once")}, zelora::test::withHosts(env, server.hostPort()));
    EXPECT_EQ(once.exitCode, 0) << once.err.toStdString();
    EXPECT_FALSE(once.err.contains(QStringLiteral("alert"))) << once.err.toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(boardLines(once).contains(row)) << row.toStdString();

    EXPECT_EQ(home.bytes(), settings);
    EXPECT_EQ(QDir(home.directory()).entryList(QDir::Files),
              QStringList {QStringLiteral("Zelora.cfg")});
}

// The user of the issue, 12,5 g of gold and three çeyrek bought at 9.800 TL each: both modes print
// the total as the last line, and name once the holding they leave out.
TEST(ZeloraCli, ReadPageAndOncePrintTheHoldingsLast)
{
    QTemporaryDir configHome;
    ASSERT_TRUE(QDir().mkpath(configHome.filePath(QStringLiteral("Zelora"))));
    {
        QFile out(configHome.filePath(QStringLiteral("Zelora/Zelora.cfg")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n  <holdings>\r\n"
                  "    <h1 symbol=\"GLDGR\" amount=\"12.5\"/>\r\n"
                  "    <h2 symbol=\"CEYREKALTIN\" amount=\"3\" cost=\"9800\"/>\r\n"
                  "    <h3 symbol=\"USDTRY\" amount=\"1,5\"/>\r\n"
                  "  </holdings>\r\n</config>\r\n");
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    const QByteArray page
        = "<script>var $altinData = ["
          R"({"sembolkisa":"USDTRY","alis":"42.7769","satis":"42.8625","yuzdedegisim":"-0.3"},)"
          R"({"sembolkisa":"GLDGR","alis":"2950.52","satis":"2980.1","yuzdedegisim":"0.1"},)"
          R"({"sembolkisa":"CEYREKALTIN","alis":"10050.40","satis":"10200","yuzdedegisim":"0"})"
          "];</script>";
    const QString total
        = QStringLiteral("HoldingsText\tVarlık: 67.033 TL\t12,5 gram Altın: 36.882 TL\\n"
                         "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)");
    const QString refused
        = QStringLiteral("zelora: holding holdings/h3 (amount=\"1,5\" "
                         "symbol=\"USDTRY\") in the settings file cannot be used");

    const ZeloraRun read
        = runZelora({QStringLiteral("--read-page"), QStringLiteral("-")}, env, page);
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    ASSERT_EQ(boardLines(read).size(), 11);
    EXPECT_TRUE(boardLines(read).at(9).startsWith(QStringLiteral("StatusText\t")));
    EXPECT_EQ(boardLines(read).last(), total);
    EXPECT_EQ(read.err.count(refused), 1) << read.err.toStdString();

    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
    server.route("/altin/", {zelora::test::send(zelora::test::okReply(page.toStdString()))});
    const ZeloraRun once
        = runZelora({QStringLiteral("--once")}, zelora::test::withHosts(env, server.hostPort()));
    EXPECT_EQ(once.exitCode, 0) << once.err.toStdString();
    EXPECT_EQ(boardLines(once).last(), total);
    EXPECT_EQ(once.err.count(refused), 1) << once.err.toStdString();

    // A failed request values nothing: the total says so, and is never a sum that counts 0.
    server.route("/altin/", {zelora::test::send(zelora::test::notFoundReply())});
    const ZeloraRun failed
        = runZelora({QStringLiteral("--once")}, zelora::test::withHosts(env, server.hostPort()));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(
        boardLines(failed).last().startsWith(QStringLiteral("HoldingsText\tVarlık: eksik\t")))
        << boardLines(failed).last().toStdString();
}

// Needs a real X server: the window must exist and be placed before the signal arrives.
TEST(ZeloraX11, SigtermClosesNormallyAndSavesThePosition)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    const zelora::test::SettingsHome home;
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
    server.route("/altin/", {zelora::test::send(zelora::test::okReply("<html></html>"))});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const auto process
        = zelora::test::startZelora(zelora::test::zeloraEnvironment(env, home, server.hostPort()),
                                    zelora::test::ErrorOutput::Captured);
    ASSERT_EQ(process->state(), QProcess::Running);
    // The first quote request comes a second after the window is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount("/altin/") > 0; }, 15000));
    ::kill(pid_t(process->processId()), SIGTERM);
    QSignalSpy finished(process.get(), &QProcess::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<window top=\"-?\\d+\" left=\"-?\\d+\"/>"))
                    .match(QString::fromUtf8(home.bytes()))
                    .hasMatch());
}

} // namespace
