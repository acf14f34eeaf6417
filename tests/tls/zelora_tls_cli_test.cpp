// The zelora executable with https hosts: a whole --once over TLS with a private authority, and
// the host forms it refuses before it sends anything.
#include "tests/support/fixtures.h"
#include "tests/support/host_environment.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_server.h"
#include "tests/support/zelora_launch.h"
#include "tests/tls/test_authority.h"
#include "tests/tls/tls_front.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

using zelora::test::ProcessRun;
using zelora::test::ScriptedServer;

// Runs zelora window-less; the environment adds to (or overrides) the test's own, never
// inheriting an SSL_CERT_FILE from it.
ProcessRun runZelora(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("SSL_CERT_FILE"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without it Qt warns on stderr, which the tests read.
    const QTemporaryDir runtimeDirectory;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory.path());
    for (const QString &key : environment.keys())
        env.insert(key, environment.value(key));
    return zelora::test::runProcess(zelora::test::zeloraProgram(), arguments, env);
}

std::string pageReply()
{
    const QByteArray body = zelora::test::fixture(QStringLiteral("app/three_quotes.html"));
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
        + body.toStdString();
}

TEST(ZeloraTls, OnceFetchesOverTlsTrustingTheNamedAuthority)
{
    zelora::test::TestAuthority authority;
    if (!authority.isReady())
        GTEST_SKIP() << "no test certificates: " << authority.error().toStdString();
    ScriptedServer backend({zelora::test::send(pageReply())});
    zelora::test::TlsFront front(authority.issue(QStringLiteral("localhost")), backend.port());
    ASSERT_TRUE(front.isListening());
    const QString host = "https://localhost:" + QString::number(front.port());
    QProcessEnvironment env
        = zelora::test::withHosts({}, host, host, QStringLiteral("https://site.example"));

    // Without the authority the certificate is not trusted: nothing is sent, the board says so.
    const ProcessRun untrusted = runZelora({QStringLiteral("--once")}, env);
    EXPECT_EQ(untrusted.exitCode, 1) << untrusted.err.data();
    EXPECT_TRUE(untrusted.out.endsWith("StatusText\tHata Oluştu\n")) << untrusted.out.data();
    EXPECT_EQ(backend.connectionCount(), 0);

    env.insert(QStringLiteral("SSL_CERT_FILE"), authority.certificateFile());
    // --once ends when the quote has come and cancels a counter request still on its way, which
    // on a busy machine may not have reached the server yet: the quote is held until it has.
    backend.route("/altin/", {zelora::test::hold(), zelora::test::send(pageReply())});
    std::thread releaser([&backend] {
        backend.waitForConnections(2, std::chrono::seconds(30));
        backend.release();
    });
    const ProcessRun trusted = runZelora({QStringLiteral("--once")}, env);
    releaser.join();
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err.data();
    EXPECT_TRUE(trusted.out.contains("UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış"))
        << trusted.out.data();

    // The quote request has no Referer; the counter's names the site with its scheme.
    const std::string hostLine = "Host: localhost:" + std::to_string(front.port()) + "\r\n";
    ASSERT_TRUE(backend.waitForConnections(2));
    int quotes = 0;
    int counters = 0;
    for (const std::string &request : backend.requests()) {
        SCOPED_TRACE(request);
        EXPECT_NE(request.find(hostLine), std::string::npos);
        quotes += request.starts_with("GET /altin/?rand=");
        if (request.starts_with("GET /swidget/zeloratakip.gif HTTP/1.0\r\n")) {
            ++counters;
            EXPECT_TRUE(request.ends_with("Referer: https://site.example/?ref=windows64\r\n\r\n"));
        }
    }
    EXPECT_EQ(quotes, 1);
    EXPECT_EQ(counters, 1);
}

TEST(ZeloraTls, RefusesUnusableHostsBeforeSendingAnything)
{
    ScriptedServer server({zelora::test::send(pageReply())});
    const QString good = server.hostPort();
    struct Row
    {
        const char *variable;
        QString value;
        QStringList arguments;
    };
    const Row rows[] = {
        {"ZELORA_QUOTE_HOST", QStringLiteral("ftp://") + good, {QStringLiteral("--once")}},
        {"ZELORA_QUOTE_HOST", good + QStringLiteral("/altin"), {QStringLiteral("--once")}},
        {"ZELORA_COUNTER_HOST", QStringLiteral("user:pw@") + good, {QStringLiteral("--once")}},
        {"ZELORA_COUNTER_HOST", QStringLiteral("https://a b"), {QStringLiteral("--once")}},
        {"ZELORA_SITE_HOST", QStringLiteral("site\x1b[2J.example"), {QStringLiteral("--once")}},
        {"ZELORA_SITE_HOST", QStringLiteral("site.example:0"), {QStringLiteral("--once")}},
        // The widget itself and the snapshot refuse the same way.
        {"ZELORA_QUOTE_HOST", QStringLiteral("gopher://") + good, {}},
        {"ZELORA_QUOTE_HOST",
         QStringLiteral("gopher://") + good,
         {QStringLiteral("--snapshot"), QStringLiteral("/dev/null")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value.toStdString());
        QProcessEnvironment env = zelora::test::withHosts({}, good, good, good);
        env.insert(QString::fromLatin1(row.variable), row.value);
        const ProcessRun run = runZelora(row.arguments, env);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(run.out.isEmpty());
        // One line that names the setting, with no control character let through.
        EXPECT_TRUE(run.err.startsWith(QByteArray("zelora: ") + row.variable)) << run.err.data();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.data();
        EXPECT_FALSE(run.err.contains('\x1b'));
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

} // namespace
