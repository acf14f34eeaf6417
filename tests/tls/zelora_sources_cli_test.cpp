// The zelora executable with each public provider: a whole --once against a loopback TLS server
// that answers in the provider's own format, the refusal of an unknown ZELORA_SOURCE, and the
// provider a user who chose nothing asks.
#include "tests/support/scripted_server.h"
#include "tests/support/zelora_launch.h"
#include "tests/tls/test_authority.h"
#include "tests/tls/tls_front.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zelora::test::ProcessRun;
using zelora::test::Reply;
using zelora::test::ScriptedServer;

// A file that cannot be opened is recorded as a test failure, but the function still returns empty
// bytes and the caller carries on with an empty body.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray captured(const char *name)
{
    // Captured answers come from ZELORA_TESTDATA, while fixture() below reads hand-made ones from
    // ZELORA_FIXTURES; both are under "sources/".
    return fileBytes(QStringLiteral(ZELORA_TESTDATA "/sources/") + QLatin1String(name));
}

QByteArray fixture(const char *name)
{
    return fileBytes(QStringLiteral(ZELORA_FIXTURES "/sources/") + QLatin1String(name));
}

Reply ok(const QByteArray &body, const char *type)
{
    // A reply script of one step: a 200 answer carrying `body` with `type` as its content type.
    return {zelora::test::send(zelora::test::okReply(body.toStdString(), type))};
}

// A fresh settings directory, Istanbul's time zone for the status line, no proxy and no
// authority from the test's own environment; `environment` adds to that.
QProcessEnvironment baseEnvironment(const QTemporaryDir &home)
{
    // Starts from the test's own environment and strips DISPLAY, SSL_CERT_FILE, the source and
    // host choices and every proxy variable in both spellings, so the child's network path and
    // trust depend only on what each test adds.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    for (const char *name : {"SSL_CERT_FILE", "ZELORA_SOURCE", "ZELORA_QUOTE_HOST", "http_proxy",
                             "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy", "NO_PROXY",
                             "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The runtime directory is also the temporary home, so nothing the child leaves there outlives
    // the test.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Istanbul"));
    return env;
}

ProcessRun runOnce(const QProcessEnvironment &env)
{
    return zelora::test::runZelora({QStringLiteral("--once")}, env);
}

// `word` is the ZELORA_SOURCE value, `routes` the paths the server answers, `printed`
// tab-separated board lines that must each appear as a line start, and `asked` paths the provider
// must request exactly once.
struct ProviderCase
{
    const char *word;
    std::vector<std::pair<std::string, Reply>> routes;
    std::vector<const char *> printed; // lines of the board, each whole
    std::vector<std::string> asked; // paths asked once each
};

std::vector<ProviderCase> providerCases()
{
    // The previous bulletin is a copy of today's with the date moved back two days and the
    // dollar's selling rate lowered: 7.9073 against 7.8000 is a rise of 0.1073/7.8000, about
    // 1.38%, which the board prints as "+1,38". The day in between has no route, so it gets the
    // default not-found reply before tcmb asks the day before it.
    QByteArray today = captured("tcmb-today-2020-10-08.xml");
    // The bulletin before, two days back over a day without one: the dollar was lower then.
    QByteArray before = today;
    before.replace("Tarih=\"08.10.2020\"", "Tarih=\"06.10.2020\"");
    before.replace("<ForexSelling>7.9073</ForexSelling>", "<ForexSelling>7.8000</ForexSelling>");
    return {
        {"altinkaynak",
         {{"/public/Gold", ok(fixture("altinkaynak-gold-new-codes.json"), "application/json")},
          {"/public/Currency",
           ok(captured("altinkaynak-currency-2026-06-29.json"), "application/json")}},
         {"EurBuyText\t52,8930\t", "UsdSellText\t46,6500\t", "GoldBuyText\t6.545,00\t",
          "GoldSellText\t6.699,00\t", "StatusText\tSon Güncelleme 11:02"},
         {"/public/Gold", "/public/Currency"}},
        {"truncgil",
         {{"/today.json", ok(fixture("truncgil-today.json"), "application/json")}},
         {"EurSellText\t53,1920\t", "EurSymbolText\t▼\t#FFFF0000\tDüşüyor (-0,62)",
          "UsdBuyText\t46,4820\t", "GoldSellText\t6.384,71\t",
          "StatusText\tSon Güncelleme 16:10"},
         {"/today.json"}},
        {"tcmb",
         {{"/kurlar/today.xml", ok(today, "text/xml")},
          {"/kurlar/202010/06102020.xml", ok(before, "text/xml")}},
         {"EurBuyText\t9,2859\t", "UsdSellText\t7,9073\t",
          "UsdSymbolText\t▲\t#FF00FF00\tYükseliyor (+1,38)\\nÖnceki bültene göre",
          "GoldBuyText\t—\t#FFEEEEEE\tTCMB bu fiyatı yayımlamıyor", "StatusText\tTCMB 08.10.2020"},
         {"/kurlar/today.xml", "/kurlar/202010/07102020.xml", "/kurlar/202010/06102020.xml"}},
    };
}

class ZeloraSources : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipped, not failed, when openssl could not make the certificates.
        if (!authority.isReady())
            GTEST_SKIP() << "no test certificates: " << authority.error().toStdString();
        front = std::make_unique<zelora::test::TlsFront>(
            authority.issue(QStringLiteral("localhost")), backend.port());
        ASSERT_TRUE(front->isListening());
    }

    // Points the child at this fixture's TLS front and trusts only the test authority; a test may
    // still replace ZELORA_QUOTE_HOST afterwards.
    QProcessEnvironment environment(const char *word) const
    {
        QProcessEnvironment env = baseEnvironment(home);
        env.insert(QStringLiteral("ZELORA_SOURCE"), QString::fromLatin1(word));
        env.insert(QStringLiteral("ZELORA_QUOTE_HOST"),
                   QStringLiteral("https://localhost:") + QString::number(front->port()));
        env.insert(QStringLiteral("SSL_CERT_FILE"), authority.certificateFile());
        return env;
    }

    QTemporaryDir home;
    zelora::test::TestAuthority authority;
    ScriptedServer backend {{zelora::test::send(zelora::test::notFoundReply())}};
    std::unique_ptr<zelora::test::TlsFront> front;
};

TEST_F(ZeloraSources, EachProviderPrintsTheBoardOfItsOwnAnswer)
{
    for (const ProviderCase &c : providerCases()) {
        SCOPED_TRACE(c.word);
        // A server and TLS front of its own for each provider, so request counts start at zero for
        // every case; the fixture's front and backend go unused in this test.
        ScriptedServer server({zelora::test::send(zelora::test::notFoundReply())});
        zelora::test::TlsFront tls(authority.issue(QStringLiteral("localhost")), server.port());
        for (const auto &[path, reply] : c.routes)
            server.route(path, reply);
        QProcessEnvironment env = environment(c.word);
        // Replaces the host set by environment() with this case's own front.
        env.insert(QStringLiteral("ZELORA_QUOTE_HOST"),
                   QStringLiteral("https://localhost:") + QString::number(tls.port()));
        const ProcessRun run = runOnce(env);
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        // A line must open the output or follow a newline, so a match can never start in the
        // middle of a line.
        for (const char *line : c.printed)
            EXPECT_TRUE(run.out.contains(QByteArray("\n") + line)
                        || run.out.startsWith(QByteArray(line)))
                << line << "\nin\n"
                << run.out.data();
        for (const std::string &path : c.asked)
            EXPECT_EQ(server.requestCount(path), 1) << path;
        for (const std::string &request : server.requests()) {
            // The widget names itself, and sends no usage counter request to a public source.
            EXPECT_NE(request.find("\r\nUser-Agent: Zelora/"), std::string::npos) << request;
            EXPECT_EQ(request.find("swidget"), std::string::npos) << request;
        }
    }
}

TEST_F(ZeloraSources, UnreadableAnswerExits2AndFailedRequestExits1)
{
    // Served by the fixture's backend: truncgil gets an HTML page it cannot read and exits 2, with
    // a trailing space after the status text.
    backend.route("/today.json", ok(fixture("truncgil-bot-check.html"), "text/html"));
    const ProcessRun unreadable = runOnce(environment("truncgil"));
    EXPECT_EQ(unreadable.exitCode, 2) << unreadable.err.data();
    EXPECT_TRUE(unreadable.out.endsWith("StatusText\tHata Oluştu \n")) << unreadable.out.data();

    // The Gold board is not there (404): the request failed.
    const ProcessRun failed = runOnce(environment("altinkaynak"));
    EXPECT_EQ(failed.exitCode, 1) << failed.err.data();
    EXPECT_TRUE(failed.out.endsWith("StatusText\tHata Oluştu\n")) << failed.out.data();
}

TEST(ZeloraSourceChoice, AnUnknownSourceIsRefusedWithOneLine)
{
    const QTemporaryDir home;
    ScriptedServer server({zelora::test::send(zelora::test::notFoundReply())});
    // The upper-case "TCMB" is refused although "tcmb" is accepted in the provider test above, so
    // the word's case matters.
    for (const char *word : {"bogus", "TCMB", "pag"}) {
        SCOPED_TRACE(word);
        QProcessEnvironment env = baseEnvironment(home);
        env.insert(QStringLiteral("ZELORA_SOURCE"), QString::fromLatin1(word));
        env.insert(QStringLiteral("ZELORA_QUOTE_HOST"), server.hostPort());
        const ProcessRun run = runOnce(env);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("zelora: ZELORA_SOURCE")) << run.err.data();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.data();
    }
    // Not one connection: the refusal comes before any request is made.
    EXPECT_EQ(server.connectionCount(), 0);
}

// Without any environment and in a fresh settings directory the widget asks Altınkaynak's own
// server. No internet here: the environment's proxy, a loopback server, hears whom it asks.
TEST(ZeloraSourceChoice, AFirstStartWithNothingChosenAsksAltinkaynak)
{
    const QTemporaryDir home;
    // The proxy answers the CONNECT with 403, so the widget never reaches a real server.
    ScriptedServer proxy({zelora::test::send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")});
    QProcessEnvironment env = baseEnvironment(home);
    env.insert(QStringLiteral("https_proxy"), QStringLiteral("http://") + proxy.hostPort());
    // Started without --once, so it keeps running until it is terminated below.
    const auto zelora = zelora::test::startZelora(env);
    ASSERT_TRUE(zelora);
    // Generous: the first refresh comes a second after the start on an idle machine.
    EXPECT_TRUE(proxy.waitForRequests(1, std::chrono::seconds(60)));
    zelora->terminate();
    EXPECT_TRUE(zelora->waitForFinished(30000));
    ASSERT_FALSE(proxy.requests().empty());
    // The CONNECT line names the default provider's host and port 443, which is all this test
    // needs to see.
    EXPECT_TRUE(proxy.requests().front().starts_with("CONNECT static.altinkaynak.com:443 "))
        << proxy.requests().front();
}

} // namespace
