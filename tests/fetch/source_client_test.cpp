/*
 * Drives SourceClient against ScriptedServer instances on loopback. It checks the User-Agent and
 * conditional headers the client sends, and how it reuses a stored body on a 304. It also checks
 * that redirects to plain http or another host are refused, and how limits and connection failures
 * map to RequestEnd. Finally it checks that the client honours http_proxy, and that cancelling or
 * destroying it suppresses finished. Each test builds its own server, so recorded requests never
 * mix.
 */
#include "fetch/source_client.h"
#include "tests/support/scripted_server.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::ScriptedServer;

// Generous: a loopback answer takes milliseconds on an idle machine.
constexpr int kWaitMs = 30000;

// The spy is attached before get, so a finished signal emitted at once is still caught. On timeout
// the EXPECT fails and an empty SourceReply is returned, so later checks fail instead of crashing.
SourceReply fetch(SourceClient &client, const QUrl &url)
{
    QSignalSpy finished(&client, &SourceClient::finished);
    client.get(url);
    EXPECT_TRUE(finished.wait(kWaitMs));
    // Takes the first argument of the first finished emission.
    return finished.isEmpty() ? SourceReply {} : finished.takeFirst().at(0).value<SourceReply>();
}

QUrl at(const ScriptedServer &server, const char *path)
{
    return QUrl(QStringLiteral("http://") + server.hostPort() + QLatin1String(path));
}

TEST(SourceClient, NamesItselfAndTakesA304ToItsConditionsAsTheSameAnswer)
{
    ScriptedServer server({test::send("HTTP/1.1 200 OK\r\nETag: \"v1\"\r\n"
                                      "Last-Modified: Fri, 19 Jun 2026 13:10:00 GMT\r\n"
                                      "Content-Length: 4\r\n\r\n[{}]")});
    SourceClient client;
    const SourceReply first = fetch(client, at(server, "/today.json"));
    EXPECT_EQ(first.end, RequestEnd::Complete);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "[{}]");
    EXPECT_FALSE(first.notModified);

    // The second answer is a 304 with the same ETag. The client must resend its stored validators
    // and hand back the body it already holds.
    server.route("/", {test::send("HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\n\r\n")});
    const SourceReply second = fetch(client, at(server, "/today.json"));
    EXPECT_EQ(second.end, RequestEnd::Complete);
    EXPECT_TRUE(second.notModified);
    EXPECT_EQ(second.body, "[{}]") << "unchanged, and still current";

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The leading CRLF anchors the match to the start of a header line.
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Zelora/"), std::string::npos) << requests[0];
    EXPECT_EQ(requests[0].find("Mozilla"), std::string::npos);
    EXPECT_EQ(requests[0].find("If-None-Match"), std::string::npos);
    EXPECT_NE(requests[1].find("\r\nIf-None-Match: \"v1\"\r\n"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("\r\nIf-Modified-Since: Fri, 19 Jun 2026 13:10:00 GMT\r\n"),
              std::string::npos);
}

// A redirect is followed once and only to https on the same host: anything else is the
// redirect's own answer, and nothing more is asked.
TEST(SourceClient, FollowsNoRedirectToPlainHttpOrToAnotherHost)
{
    // One target keeps the host but drops to plain http; the other keeps https but changes host.
    // Both must end as the 301 itself, over one connection.
    for (const std::string &target :
         {std::string("http://127.0.0.1/elsewhere"), std::string("https://mirror.example/x")}) {
        SCOPED_TRACE(target);
        ScriptedServer server(
            {test::send("HTTP/1.1 301 Moved\r\nLocation: " + target + "\r\nContent-Length: 0\r\n\r\n")});
        SourceClient client;
        const SourceReply reply = fetch(client, at(server, "/public/Gold"));
        EXPECT_EQ(reply.end, RequestEnd::Complete);
        EXPECT_EQ(reply.status, 301);
        EXPECT_EQ(server.connectionCount(), 1);
    }
}

TEST(SourceClient, AnswersTooBigSilentSlowOrUnreachableEndAsTheHttpClientsDo)
{
    const std::string big(5000, 'x');
    // With a 1000-byte body limit, the 5000-byte body ends CutShort. A held connection under a
    // 300ms silence limit ends NoAnswer. Fifty pieces 100ms apart take about 4.9s, past the 600ms
    // whole limit, so that case ends Overdue. A 404 still counts as Complete. No case may hand
    // back a body.
    struct Case
    {
        const char *name;
        test::Reply reply;
        std::chrono::milliseconds silence;
        std::chrono::milliseconds whole;
        RequestEnd end;
    } cases[] = {
        {"body over the limit", {test::send(test::okReply(big))}, 30s, 30s, RequestEnd::CutShort},
        {"silent", {test::hold()}, 300ms, 30s, RequestEnd::NoAnswer},
        {"trickled past the whole answer's limit",
         test::trickle(test::okReply(big), 50, 100ms), 30s, 600ms, RequestEnd::Overdue},
        {"404", {test::send(test::notFoundReply())}, 30s, 30s, RequestEnd::Complete},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.reply);
        SourceClient client;
        client.setBodyLimit(1000);
        client.setSilenceLimit(c.silence);
        client.setAnswerLimit(c.whole);
        const SourceReply reply = fetch(client, at(server, "/today.json"));
        EXPECT_EQ(reply.end, c.end);
        EXPECT_TRUE(reply.body.isEmpty());
        server.release();
    }
    // The port is taken from a listening server whose listener is then closed, so the connection
    // is refused. That end is reported with status 500.
    ScriptedServer closed({});
    const QUrl refused = at(closed, "/today.json");
    closed.stopListening();
    SourceClient client;
    const SourceReply reply = fetch(client, refused);
    EXPECT_EQ(reply.end, RequestEnd::Unreachable);
    EXPECT_EQ(reply.status, 500);
}

TEST(SourceClient, AsksThroughTheProxyTheEnvironmentNames)
{
    ScriptedServer proxy({test::send(test::okReply("[]"))});
    qputenv("http_proxy", "http://" + proxy.hostPort().toLatin1());
    SourceClient client;
    const SourceReply reply = fetch(client, QUrl(QStringLiteral("http://source.invalid/today.json")));
    // Unset right away so the proxy setting cannot leak into later tests.
    qunsetenv("http_proxy");
    EXPECT_EQ(reply.status, 200);
    ASSERT_EQ(proxy.requests().size(), 1u);
    // The absolute-form request line shows the client asked the proxy rather than resolving the
    // .invalid host itself.
    EXPECT_TRUE(proxy.requests()[0].starts_with("GET http://source.invalid/today.json HTTP/1.1\r\n"))
        << proxy.requests()[0];
}

TEST(SourceClient, ACancelledOrReleasedRequestNeverFinishes)
{
    ScriptedServer server({test::hold()});
    auto client = std::make_unique<SourceClient>();
    QSignalSpy finished(client.get(), &SourceClient::finished);
    client->get(at(server, "/today.json"));
    // Waiting until the server holds the request ensures cancel interrupts one in flight. The
    // second request is then ended by destroying the client, and neither may emit finished.
    ASSERT_TRUE(server.waitForRequests(1));
    client->cancel();
    EXPECT_FALSE(client->isRunning());
    client->get(at(server, "/today.json"));
    ASSERT_TRUE(server.waitForRequests(2));
    client.reset();
    EXPECT_FALSE(finished.wait(300));
    server.release();
}

} // namespace
} // namespace zelora
