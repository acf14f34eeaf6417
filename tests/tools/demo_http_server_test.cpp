/*
 * Runs DemoHttpServer inside the test on a free loopback port. DemoFeedRoutes answers each request
 * from a seeded DemoPriceModel and a fixed clock, and the tests reach the server only through raw
 * socket exchanges. They cover status codes by path and method, the counter image, prices changing
 * between pages, heads that arrive in pieces, the head size limit, and cutting off slow clients.
 * Calling start again replaces the server with one that has other limits.
 */
#include "tests/tools/http_exchange.h"
#include "tools/demo_feed_routes.h"
#include "tools/demo_http_server.h"
#include "tools/demo_price_model.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::exchange;

class DemoHttpServerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(start({})); }

    // The handler forwards each parsed request to m_routes. Members are destroyed in reverse
    // order, so m_server, declared last, goes before the routes and model it calls into.
    bool start(DemoServerLimits limits)
    {
        m_server = std::make_unique<DemoHttpServer>(
            [this](const DemoRequest &request) { return m_routes.respond(request); }, limits);
        // Port 0 lets the system choose a free port, which port() then reads back.
        return m_server->listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server->serverPort(); }

    static QByteArray get(const QByteArray &target, const QByteArray &extraHeaders = {})
    {
        // The last CRLF is the empty line that ends the head, so every line in extraHeaders must
        // end with its own CRLF.
        return "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
    }

    DemoPriceModel m_model {1};
    // Seed 1 and a clock that always returns the same moment make every page repeatable.
    DemoFeedRoutes m_routes {m_model, [] { return QDateTime(QDate(2017, 6, 15), QTime(9, 7)); }};
    std::unique_ptr<DemoHttpServer> m_server;
};

TEST_F(DemoHttpServerTest, AnswersEachPathAndCloses)
{
    struct Case
    {
        QByteArray request;
        QByteArray status;
        QByteArray contentType;
        QByteArray bodyHolds;
    };
    const QByteArray html = "text/html; charset=utf-8";
    // "/altin" without its slash gets 404, a method other than GET gets 405, and a request line
    // with no version, with a relative target, or that is empty gets 400.
    const Case cases[] {
        {get("/altin/?rand=1804289383"), "HTTP/1.1 200 OK", html, "var $altinData = ["},
        {get("/altin/"), "HTTP/1.1 200 OK", html, "\"sembolkisa\":\"GLDGR\""},
        {get("/swidget/zeloratakip.gif", "Referer: http://127.0.0.1:18080/?ref=windows64\r\n"),
         "HTTP/1.1 200 OK", "image/gif", "GIF89a"},
        {get("/?ref=zelora"), "HTTP/1.1 200 OK", html, "NOT real"},
        {get("/"), "HTTP/1.1 200 OK", html, "gerçek değildir"},
        {get("/altin"), "HTTP/1.1 404 Not Found", html, "404"},
        {get("/favicon.ico"), "HTTP/1.1 404 Not Found", html, "404"},
        {"POST /altin/ HTTP/1.0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed", html, "405"},
        {"GET /altin/\r\n\r\n", "HTTP/1.1 400 Bad Request", html, "400"},
        {"GET altin HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request", html, "400"},
        {"\r\n\r\n", "HTTP/1.1 400 Bad Request", html, "400"},
        // A sloppy client ending its lines with a bare line feed is still understood.
        {"GET /altin/?rand=2 HTTP/1.0\nHost: x\n\n", "HTTP/1.1 200 OK", html, "var $altinData"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        const test::HttpReply reply = exchange(port(), {c.request});
        EXPECT_TRUE(reply.closedByServer);
        EXPECT_EQ(reply.statusLine(), c.status);
        EXPECT_EQ(reply.header("Content-Type"), c.contentType);
        EXPECT_EQ(reply.header("Connection"), "close");
        // Every answer, errors included, must close the connection and give a Content-Length that
        // matches the body it actually sent.
        EXPECT_EQ(reply.header("Content-Length").toLongLong(), reply.body().size());
        EXPECT_TRUE(reply.body().contains(c.bodyHolds));
    }
}

TEST_F(DemoHttpServerTest, CounterImageIsOneTransparentPixel)
{
    const test::HttpReply reply = exchange(port(), {get("/swidget/zeloratakip.gif?x=1")});
    ASSERT_EQ(reply.body().size(), 43);
    const QImage image = QImage::fromData(reply.body(), "GIF");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST_F(DemoHttpServerTest, ConsecutivePagesCarryDifferentPrices)
{
    // Both requests see the same fixed clock, so a different body can only come from different
    // prices.
    const QByteArray first = exchange(port(), {get("/altin/?rand=1")}).body();
    const QByteArray second = exchange(port(), {get("/altin/?rand=2")}).body();
    ASSERT_TRUE(first.contains("var $altinData"));
    EXPECT_NE(first, second);
}

TEST_F(DemoHttpServerTest, HeadArrivingInPiecesIsAnsweredOnceComplete)
{
    const test::HttpReply reply = exchange(
        port(), {"GET /altin/?ra", "nd=7 HTTP/1.0\r\nHost: 127.", "0.0.1\r\n", "\r", "\n"}, 30ms);
    EXPECT_EQ(reply.statusLine(), "HTTP/1.1 200 OK");
}

TEST_F(DemoHttpServerTest, HeadOverTheLimitIsRefusedWith400)
{
    // Each filler line is 10 + 1000 + 2 = 1012 bytes. Twenty of them after the 22-byte request
    // line make 20262 bytes with no empty line, well past the 16 KiB limit.
    const QByteArray filler = "X-Filler: " + QByteArray(1000, 'a') + "\r\n";
    QSignalSpy served(m_server.get(), &DemoHttpServer::served);

    const test::HttpReply refused
        = exchange(port(), {"GET /altin/ HTTP/1.0\r\n" + filler.repeated(20)});
    EXPECT_TRUE(refused.closedByServer);
    EXPECT_EQ(refused.statusLine(), "HTTP/1.1 400 Bad Request");
    EXPECT_FALSE(refused.body().contains("altinData"));
    // The served signal fires once for the refused request, with the status as its second
    // argument.
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(served.front().at(1).toInt(), 400);

    // Exactly at the limit, empty line included: answered; one byte more: refused.
    const QByteArray start = "GET /altin/ HTTP/1.0\r\n" + filler.repeated(16) + "X-End: ";
    const QByteArray atLimit = start + QByteArray(16 * 1024 - start.size() - 4, 'b') + "\r\n\r\n";
    ASSERT_EQ(atLimit.size(), 16 * 1024);
    EXPECT_EQ(exchange(port(), {atLimit}).statusLine(), "HTTP/1.1 200 OK");
    const QByteArray overLimit = start + QByteArray(16 * 1024 - start.size() - 3, 'b') + "\r\n\r\n";
    EXPECT_EQ(exchange(port(), {overLimit}).statusLine(), "HTTP/1.1 400 Bad Request");
}

TEST_F(DemoHttpServerTest, SilentStallingOrTricklingClientIsCutAfterTheTimeout)
{
    // Restarts the server with the same 16 KiB head limit but a 300 ms timeout.
    ASSERT_TRUE(start({16 * 1024, 300ms}));
    const QByteArray head = "GET /altin/ HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    QList<QByteArray> trickle;
    for (const char c : head)
        trickle << QByteArray(1, c);
    struct Case
    {
        const char *name;
        QList<QByteArray> chunks;
    };
    // The silent case sends nothing, the stalling case sends the first 25 bytes and stops, and the
    // trickling case sends the 41-byte head one byte at a time, which at 25 ms apiece takes about
    // a second.
    const Case cases[] {{"silent", {QByteArray()}},
                        {"stalling", {head.first(25)}},
                        // Every byte is fresh activity, but the whole head is late.
                        {"trickling", trickle}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        // The client would wait up to 3000 ms. Finishing under 2500 ms shows the server closed
        // first, and an empty reply shows nothing was answered.
        const test::HttpReply reply = exchange(port(), c.chunks, 25ms, 3000ms);
        EXPECT_TRUE(reply.closedByServer);
        EXPECT_LT(clock.elapsed(), 2500);
        EXPECT_TRUE(reply.raw.isEmpty()) << reply.raw.toStdString();
    }
}

} // namespace
} // namespace zelora
