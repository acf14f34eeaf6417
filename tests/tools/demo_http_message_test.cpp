/*
 * Unit tests for how the demo server reads requests and writes responses. They check where a
 * request head ends, what the request line and the Referer parse into, which request lines are
 * refused, and the exact bytes of one response.
 */
#include "tools/demo_http_message.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

TEST(DemoHttpMessage, FindsTheEndOfTheHead)
{
    struct Case
    {
        QByteArray bytes;
        qsizetype length;
    };
    const Case cases[] {
        {"GET / HTTP/1.0\r\n\r\n", 18}, {"GET / HTTP/1.0\r\nHost: a\r\n\r\nbody", 27},
        {"GET / HTTP/1.0\n\n", 16},     {"GET / HTTP/1.0\r\nHost: a\n\r\n", 26},
        {"GET / HTTP/1.0\r\n", -1},     {"GET / HTTP/1.0\r\n\r", -1},
        {"GET / HTTP/1.0\r\r\n", -1},   {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(requestHeadLength(c.bytes), c.length);
    }
}

TEST(DemoHttpMessage, ReadsTheRequestLineAndReferer)
{
    // The header name is matched whatever its case, and the spaces around the Referer value are
    // dropped. The target keeps its query, while the path stops before the '?'.
    const auto request = parseRequestHead("GET /swidget/zeloratakip.gif?a=1 HTTP/1.0\r\nHost: "
                                          "x\r\nreferer:  http://s/?ref=windows64 \r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, "/swidget/zeloratakip.gif?a=1");
    EXPECT_EQ(request->path, "/swidget/zeloratakip.gif");
    EXPECT_EQ(request->referer, "http://s/?ref=windows64");

    // Without a Referer header the field stays empty, and HTTP/1.1 is accepted as well as 1.0.
    const auto plain = parseRequestHead("GET /altin/ HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->path, "/altin/");
    EXPECT_TRUE(plain->referer.isEmpty());
}

TEST(DemoHttpMessage, RefusesMalformedRequestLines)
{
    // In order, these have an empty request line, a missing version, an extra field, a doubled
    // space, a target not starting with '/', a protocol other than HTTP, and a control byte in the
    // target.
    for (const char *head :
         {"\r\n\r\n", "GET /\r\n\r\n", "GET / HTTP/1.0 x\r\n\r\n", "GET  / HTTP/1.0\r\n\r\n",
          "GET altin HTTP/1.0\r\n\r\n", "GET / FTP/1.0\r\n\r\n", "GET /a\x01 HTTP/1.0\r\n\r\n"}) {
        SCOPED_TRACE(head);
        EXPECT_FALSE(parseRequestHead(head));
    }
}

TEST(DemoHttpMessage, ResponseCarriesLengthAndClose)
{
    // The fourth field becomes the Allow header, Content-Length is the body's size, and no-store
    // and close are added after them.
    const DemoResponse response {405, "text/html; charset=utf-8", "abc", "GET"};
    EXPECT_EQ(response.toBytes(),
              "HTTP/1.1 405 Method Not Allowed\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Content-Length: 3\r\nAllow: GET\r\nCache-Control: no-store\r\nConnection: close\r\n"
              "\r\nabc");
}

} // namespace
} // namespace zelora
