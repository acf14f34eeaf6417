#include "fetch/http_client.h"
#include "fetch/name_lookup.h"

#include "tests/support/http_replies.h"
#include "tests/support/process_run.h"
#include "tests/support/request_bytes.h"
#include "tests/support/scripted_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::ScriptedServer;

using test::kFixedHeaders;

using test::HttpOutcome;
using test::ReplyEnd;

HttpOutcome fetch(const QString &url, std::chrono::milliseconds silence = 5s)
{
    HttpClient client;
    client.setSilenceLimit(silence);
    const bool success = client.request(QStringLiteral("GET"), url);
    return {success, client.statusCode(), client.body().toStdString()};
}

TEST(HttpClient, SendsTheRequestBytesOnANewConnectionEachTime)
{
    ScriptedServer server({test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    const QString host = server.hostPort();

    HttpClient quote;
    ASSERT_TRUE(quote.request(QStringLiteral("GET"), "http://" + host + "/altin/?rand=12345"));
    HttpClient counter;
    counter.extraHeaders.append(QStringLiteral("Referer: http://site.example/?ref=windows64"));
    ASSERT_TRUE(counter.request(QStringLiteral("GET"), host + "/swidget/zeloratakip.gif"));

    const std::string hostLine = "Host: " + host.toStdString() + "\r\n";
    const std::vector<std::string> expected = {
        "GET /altin/?rand=12345 HTTP/1.0\r\n" + hostLine + kFixedHeaders + "\r\n",
        "GET /swidget/zeloratakip.gif HTTP/1.0\r\n" + hostLine + kFixedHeaders
            + "Referer: http://site.example/?ref=windows64\r\n\r\n",
    };
    EXPECT_EQ(server.requests(), expected);
}

TEST(HttpClient, FollowsTheReplyTableOverARealConnection)
{
    QElapsedTimer clock;
    const auto check = [&clock](const char *name, const Reply &reply, bool silent,
                                const HttpOutcome &expected) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        clock.start();
        const auto result = fetch("http://" + server.hostPort() + "/altin/", silent ? 300ms : 5s);
        // A response that is complete (or broken) is decided without waiting for the server; a
        // silent one ends at the limit, not at the server's own cap of its hold.
        EXPECT_LT(clock.elapsed(), silent ? 5000 : 3000);
        EXPECT_EQ(result, expected);
        EXPECT_EQ(server.connectionCount(), 1);
    };
    for (const auto &row : test::httpReplyTable())
        check(row.name, test::scriptOf(row), row.end == ReplyEnd::Silent, row.expected);
    for (const auto &row : test::connectionReplyTable())
        check(row.name, row.reply, false, row.expected);
}

TEST(HttpClient, SilenceLimitAppliesToEachWaitNotToTheWhole)
{
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    const std::string body(4000, 'q');

    ScriptedServer steady(test::trickle(head + body, 8, 100ms));
    QElapsedTimer clock;
    clock.start();
    const auto slow = fetch("http://" + steady.hostPort() + "/", 300ms);
    EXPECT_TRUE(slow.success);
    EXPECT_EQ(slow.body, body);
    EXPECT_GT(clock.elapsed(), 300); // longer than one limit in all
}

TEST(HttpClient, UnreachableServersGiveStatus500AndNoBody)
{
    int closedPort = 0;
    {
        ScriptedServer gone({});
        closedPort = gone.port();
    }
    const QString urls[] = {
        "http://127.0.0.1:" + QString::number(closedPort) + "/altin/",
        QStringLiteral("http://nonexistent.invalid/altin/"),
        QStringLiteral("http://127.0.0.1:99999/"),
        QStringLiteral("http:///altin/"),
        QStringLiteral("https://127.0.0.1/"),
    };
    for (const auto &url : urls) {
        SCOPED_TRACE(url.toStdString());
        const auto result = fetch(url);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.status, HttpClient::kTransportFailureStatus);
        EXPECT_EQ(result.body, "");
    }
}

TEST(HttpClient, ReachesAnIPv6OnlyServer)
{
    ScriptedServer server({test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nv6")},
                          ScriptedServer::Family::IPv6);
    if (!server.isListening())
        GTEST_SKIP() << "no IPv6 loopback here";
    const auto result = fetch("http://" + server.hostPort() + "/");
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.body, "v6");
    EXPECT_EQ(server.requests().at(0).find("Host: " + server.hostPort().toStdString() + "\r\n"),
              std::string("GET / HTTP/1.0\r\n").size());
}

// One name, two loopback servers on the same port with different bodies: the body tells which
// address the client chose, so a client that tried IPv6 first could not pass by falling back.
// The name comes from a hosts file of the test's own that lists ::1 before 127.0.0.1: the test
// runs itself again in a private mount namespace with that file bind-mounted over /etc/hosts, for
// the child only. Where the process may not make the namespace or mount, it skips and says why.
constexpr char kPrivateHostsVariable[] = "ZELORA_TEST_PRIVATE_HOSTS";
constexpr char kBothName[] = "both.test";
// The child's exit status when the bind mount was refused.
constexpr int kMayNotMount = 77;

void expectIPv4Chosen(const QString &name)
{
    const Reply v4 {test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nv4")};
    const Reply v6 {test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nv6")};
    // The IPv4 server picks a free port; ::1 may hold that port already, so try a few.
    std::unique_ptr<ScriptedServer> ipv4;
    std::unique_ptr<ScriptedServer> ipv6;
    for (int attempt = 0; attempt < 20 && !(ipv6 && ipv6->isListening()); ++attempt) {
        ipv4 = std::make_unique<ScriptedServer>(v4);
        ASSERT_TRUE(ipv4->isListening());
        ipv6 = std::make_unique<ScriptedServer>(v6, ScriptedServer::Family::IPv6, ipv4->port());
    }
    ASSERT_TRUE(ipv6->isListening()) << "no port free on both 127.0.0.1 and ::1";
    const auto result = fetch("http://" + name + ":" + QString::number(ipv4->port()) + "/");
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.body, "v4");
    EXPECT_EQ(ipv4->connectionCount(), 1);
    EXPECT_EQ(ipv6->connectionCount(), 0);
}

TEST(HttpClient, PrefersIPv4WhenANameHasBoth)
{
    if (qEnvironmentVariableIsSet(kPrivateHostsVariable)) {
        // The child. The client's own lookup must see the private file: the name exists nowhere
        // else.
        const std::atomic<bool> notCancelled {false};
        ASSERT_EQ(lookUpHost(QString::fromLatin1(kBothName), notCancelled),
                  QHostAddress(QHostAddress::LocalHost))
            << "the private hosts file did not take effect";
        expectIPv4Chosen(QString::fromLatin1(kBothName));
        return;
    }
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "a private hosts file needs unshare(1), which is not installed";
    const auto probe = test::runProcess(unshare, {QStringLiteral("-m"), QStringLiteral("true")},
                                        QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(probe.finished);
    if (probe.exitCode != 0)
        GTEST_SKIP() << "this process may not make a mount namespace for a private hosts file: "
                     << probe.err.trimmed().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hostsPath = dir.filePath(QStringLiteral("hosts"));
    QFile hosts(hostsPath);
    ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
    hosts.write(QByteArray("127.0.0.1 localhost\n::1 ") + kBothName + "\n127.0.0.1 " + kBothName
                + "\n");
    hosts.close();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPrivateHostsVariable), QStringLiteral("1"));
    // $0 is the hosts file, $1 this test program; both are passed as arguments, not spliced in.
    const auto run
        = test::runProcess(unshare,
                           {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount --bind \"$0\" /etc/hosts || exit %1; exec \"$1\" "
                                           "--gtest_filter=HttpClient.PrefersIPv4WhenANameHasBoth")
                                .arg(kMayNotMount),
                            hostsPath, QCoreApplication::applicationFilePath()},
                           environment);
    ASSERT_TRUE(run.finished);
    if (run.exitCode == kMayNotMount)
        GTEST_SKIP() << "this process may not mount a private hosts file: "
                     << run.err.trimmed().toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("[       OK ] HttpClient.PrefersIPv4WhenANameHasBoth"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("SKIPPED")) << run.out.toStdString();
}

// The status line's hint tells the user why an update failed; it rests on these ends.
TEST(HttpClient, TellsHowARequestEnded)
{
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    int closedPort = 0;
    {
        ScriptedServer gone({});
        closedPort = gone.port();
    }
    struct Row
    {
        const char *name;
        Reply reply; // nothing: the port is closed
        RequestEnd end;
    };
    const std::vector<Row> rows = {
        {"refused", {}, RequestEnd::Unreachable},
        {"a whole 404", {test::send("HTTP/1.0 404 Not Found\r\n\r\n")}, RequestEnd::Complete},
        {"silent", {test::hold()}, RequestEnd::NoAnswer},
        {"closed without a word", {test::send("")}, RequestEnd::NoAnswer},
        {"silent in the body",
         {test::send(ok + "Content-Length: 10\r\n\r\nabc"), test::hold()},
         RequestEnd::NoAnswer},
        {"cut short", {test::send(ok + "Content-Length: 10\r\n\r\nabc")}, RequestEnd::CutShort},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(row.reply);
        const QString host
            = row.reply.empty() ? "127.0.0.1:" + QString::number(closedPort) : server.hostPort();
        HttpClient client;
        client.setSilenceLimit(300ms);
        client.request(QStringLiteral("GET"), "http://" + host + "/");
        EXPECT_EQ(client.requestEnd(), row.end);
    }
}

// A server that never falls silent for the silence limit cannot hold a request beyond the limit
// of the whole answer: trickled in the body or in the status line alike. A server silent until
// then gave no answer.
TEST(HttpClient, AWholeAnswerMustArriveWithinTheAnswerLimit)
{
    struct Row
    {
        const char *name;
        Reply reply;
        RequestEnd end;
    };
    const std::vector<Row> rows = {
        {"trickled body",
         {test::send(test::okHeadUntilClose()), test::endless("x", 100ms)},
         RequestEnd::Overdue},
        {"trickled status line", {test::endless("H", 100ms)}, RequestEnd::Overdue},
        {"silent", {test::hold()}, RequestEnd::NoAnswer},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(row.reply);
        HttpClient client;
        client.setSilenceLimit(5s);
        client.setAnswerLimit(1s);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(client.request(QStringLiteral("GET"), "http://" + server.hostPort() + "/"));
        EXPECT_EQ(client.requestEnd(), row.end);
        EXPECT_GE(clock.elapsed(), 1000);
        // Well before the silence limit; a busy shared machine may add a second or two.
        EXPECT_LT(clock.elapsed(), 4000);
    }
}

TEST(HttpClient, DiscardedBodyIsReadToItsEndAndNotKept)
{
    ScriptedServer server(
        {test::send("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nGIF89a"), test::hold()});
    HttpClient counter;
    counter.setBodyHandling(BodyHandling::Discard);
    EXPECT_TRUE(counter.request(QStringLiteral("GET"), "http://" + server.hostPort() + "/"));
    EXPECT_EQ(counter.statusCode(), 200);
    EXPECT_TRUE(counter.body().isEmpty());
}

TEST(HttpClient, CancelledClientRequestsNothing)
{
    ScriptedServer server({test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    HttpClient client;
    client.cancel();
    EXPECT_FALSE(client.request(QStringLiteral("GET"), "http://" + server.hostPort() + "/"));
    EXPECT_EQ(client.requestEnd(), RequestEnd::Cancelled);
    EXPECT_EQ(server.connectionCount(), 0);
}

} // namespace
} // namespace zelora
