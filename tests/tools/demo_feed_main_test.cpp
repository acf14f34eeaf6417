/*
 * Starts the built demo feed program as a child process and checks it from outside. With port 0 it
 * must announce a loopback URL on standard output, warn that the prices are not real, answer a
 * quote request and log that request. Bad port values must make it exit with 64. The port is read
 * back from the announcement, so the test needs no fixed port.
 */
#include "tests/tools/http_exchange.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

const QString kFeed = QStringLiteral(ZELORA_BINARY_DIR "/tools/zelora-demo-feed");

TEST(DemoFeedProgram, PicksAFreePortSaysThePricesAreNotRealAndServes)
{
    QProcess feed;
    feed.start(kFeed, {"--port", "0"});
    ASSERT_TRUE(feed.waitForStarted(5000));
    QByteArray output;
    const QRegularExpression listening(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"));
    QRegularExpressionMatch match;
    // Standard output can arrive in pieces, so it is collected and the pattern is tried again on
    // all of it until it matches or 5 seconds pass.
    const bool announced = QTest::qWaitFor(
        [&] {
            output += feed.readAllStandardOutput();
            match = listening.match(QString::fromUtf8(output));
            return match.hasMatch();
        },
        5000);
    ASSERT_TRUE(announced) << output.toStdString();
    EXPECT_TRUE(output.contains("NOT real")) << output.toStdString();

    // Group 1 holds the digits of the announced URL; toUShort gives 0 when they don't fit, and the
    // next assertion catches that.
    const quint16 port = match.captured(1).toUShort();
    ASSERT_NE(port, 0);
    const test::HttpReply reply
        = test::exchange(port, {"GET /altin/?rand=99 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"});
    EXPECT_EQ(reply.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_TRUE(reply.body().contains("var $altinData = ["));

    // Each request is logged on a line of its own.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            output += feed.readAllStandardOutput();
            return output.contains("GET /altin/?rand=99 HTTP/1.0 -> 200");
        },
        2000));
    // The feed keeps serving until it is stopped, so it is killed and reaped here.
    feed.kill();
    feed.waitForFinished(5000);
}

TEST(DemoFeedProgram, RefusesABadPort)
{
    // "x" is not a number, "65536" is one past the largest port and "-1" is negative; for each one
    // the program must exit within 5 seconds rather than listen.
    for (const char *port : {"x", "65536", "-1"}) {
        SCOPED_TRACE(port);
        QProcess feed;
        feed.start(kFeed, {"--port", port});
        ASSERT_TRUE(feed.waitForFinished(5000));
        EXPECT_EQ(feed.exitCode(), 64);
    }
}

} // namespace
} // namespace zelora
