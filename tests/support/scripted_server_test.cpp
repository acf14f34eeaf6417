// The scripted server's own promises, which the network tests lean on: routing by path, held
// replies released on demand, endless bodies, and going down and coming back on the same port.
#include "tests/support/scripted_server.h"

#include <QProcess>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace zelora::test {
namespace {

using namespace std::chrono_literals;

// Generous against a busy machine: every exchange here is local and tiny.
constexpr int kWaitMs = 10000;

// Sends a GET for `target` and reads until the server closes or `limit` bytes have come.
std::string get(int port, const std::string &target, std::size_t limit = 1 << 20)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(kWaitMs))
        return "<refused>";
    socket.write(QByteArray::fromStdString("GET " + target + " HTTP/1.0\r\nHost: x\r\n\r\n"));
    std::string reply;
    while (reply.size() < limit && socket.waitForReadyRead(kWaitMs))
        reply += socket.readAll().toStdString();
    return reply;
}

TEST(ScriptedServer, RoutesByTheLongestPathPrefixAndRecordsTheRequest)
{
    ScriptedServer server({send(notFoundReply())});
    server.route("/altin/", {send("quotes")});
    server.route("/altin/eski", {send("old")});
    const struct
    {
        const char *target;
        const char *reply;
    } cases[] = {
        {"/altin/?rand=1", "quotes"},
        {"/altin/eski/", "old"},
        {"/elsewhere", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(get(server.port(), c.target), c.reply);
    }
    EXPECT_EQ(server.requestCount("/altin/"), 2);
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].bytes, "GET /altin/?rand=1 HTTP/1.0\r\nHost: x\r\n\r\n");
    EXPECT_EQ(log[1].target, "/altin/eski/");
}

TEST(ScriptedServer, ReleaseHeldFreesOnlyTheRepliesWaitingNow)
{
    ScriptedServer server({hold(), send("late")});
    std::string first;
    std::thread client([&] { first = get(server.port(), "/"); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseHeld();
    client.join();
    EXPECT_EQ(first, "late");

    QTcpSocket second;
    second.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    ASSERT_TRUE(second.waitForConnected(kWaitMs));
    second.write("GET / HTTP/1.0\r\n\r\n");
    // Held again: nothing comes within a while.
    EXPECT_FALSE(second.waitForReadyRead(300));
    server.release();
    ASSERT_TRUE(second.waitForReadyRead(kWaitMs));
    EXPECT_EQ(second.readAll(), "late");
}

TEST(ScriptedServer, EndlessBodyKeepsComingUntilTheClientLeaves)
{
    ScriptedServer server({send(okHeadUntilClose()), endless(std::string(4096, 'x'))});
    const std::string reply = get(server.port(), "/", 1 << 20);
    EXPECT_GE(reply.size(), std::size_t(1 << 20));
    EXPECT_EQ(reply.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
}

TEST(ScriptedServer, TrickleBySendsEveryByteInOrder)
{
    const std::string body = okReply("abcdefgh");
    const Reply steps = trickleBy(body, 3, 1ms);
    EXPECT_EQ(
        std::count_if(steps.begin(), steps.end(),
                      [](const ReplyStep &step) { return step.kind == ReplyStep::Kind::Send; }),
        long((body.size() + 2) / 3));
    ScriptedServer server(steps);
    EXPECT_EQ(get(server.port(), "/"), body);
}

// The tests start the widget while their server listens: a child that inherited the listening
// socket would keep the port open after the server went down.
TEST(ScriptedServer, RefusesWhileDownAndComesBackOnTheSamePort)
{
    ScriptedServer server({send("up")});
    const int port = server.port();
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));
    server.stopListening();
    EXPECT_EQ(get(port, "/"), "<refused>");
    child.kill();
    child.waitForFinished(kWaitMs);
    ASSERT_TRUE(server.listenAgain());
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(get(port, "/"), "up");
}

} // namespace
} // namespace zelora::test
