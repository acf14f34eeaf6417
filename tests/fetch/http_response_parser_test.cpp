#include "fetch/http_response_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelora {
namespace {

struct Outcome
{
    bool success;
    int status;
    std::string body;
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Outcome &outcome)
{
    return out << "{success " << outcome.success << ", status " << outcome.status << ", body \""
               << outcome.body << "\"}";
}

// Feeds the bytes in pieces of `piece` bytes (0 = all at once), then ends the stream if asked.
Outcome parse(const std::string &bytes, std::optional<StreamEnd> end, std::size_t piece = 0,
              BodyHandling handling = BodyHandling::Keep)
{
    HttpResponseParser parser(handling);
    const std::string_view all(bytes);
    const std::size_t step = piece == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece;
    for (std::size_t offset = 0; offset < all.size(); offset += step)
        parser.feed(all.substr(offset, step));
    if (end)
        parser.finish(*end);
    EXPECT_TRUE(parser.isDone());
    return {parser.success(), parser.status(), parser.body()};
}

// In the bytes of a case, "EXTRA" marks where bytes after the end of the response begin.
struct Case
{
    const char *name;
    std::string bytes;
    std::optional<StreamEnd> end; // none: the response is complete without the stream ending
    Outcome expected;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"content length",
         "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         {},
         {true, 200, "hello"}},
        {"bytes after the length are ignored",
         "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA",
         {},
         {true, 200, "ok"}},
        {"any case",
         "hTtP/1.1 404 Not Found\r\ncontent-LENGTH:   3 \r\n\r\nabc",
         {},
         {true, 404, "abc"}},
        {"server error is still a response",
         "HTTP/1.1 500 Oops\r\nContent-Length: 1\r\n\r\nx",
         {},
         {true, 500, "x"}},
        {"redirect is the result",
         "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nContent-Length: 5\r\n\r\nmoved",
         {},
         {true, 302, "moved"}},
        {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 2\n\nok", {}, {true, 200, "ok"}},
        {"code without reason", "HTTP/1.0 200\r\nContent-Length: 0\r\n\r\n", {}, {true, 200, ""}},
        {"code not a number", "HTTP/1.0 2x0 OK\r\nContent-Length: 0\r\n\r\n", {}, {true, 0, ""}},
        {"no blank at all", "HTTP/1.0\r\nContent-Length: 0\r\n\r\n", {}, {true, 0, ""}},
        {"empty lines before the status line",
         "\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx",
         {},
         {true, 200, "x"}},
        {"100 skipped with its empty lines",
         "HTTP/1.1 100 Continue\r\n\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
         {},
         {true, 201, "ok"}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, "
         "Chunked\r\n\r\n5\r\nhello\r\nA;name=v\r\n0123456789\r\n0\r\nEXTRA-Trailer: ignored\r\n",
         {},
         {true, 200, "hello0123456789"}},
        {"chunked wins over length",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: "
         "chunked\r\n\r\n2\r\nok\r\n0\r\n",
         {},
         {true, 200, "ok"}},
        {"204 has no body",
         "HTTP/1.0 204 No Content\r\nContent-Length: 10\r\n\r\n",
         {},
         {true, 204, ""}},
        {"304 has no body", "HTTP/1.0 304 Not Modified\r\n\r\n", {}, {true, 304, ""}},
        {"until close",
         "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nbody",
         StreamEnd::Closed,
         {true, 200, "body"}},
        {"length not a number reads until close",
         "HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nbody",
         StreamEnd::Closed,
         {true, 200, "body"}},
        {"no status line",
         "hello world\nmore",
         StreamEnd::Closed,
         {true, 0, "hello world\r\nmore"}},
        {"no status line after a 100",
         "HTTP/1.1 100 Continue\r\n\r\nplain\r\n",
         StreamEnd::Closed,
         {true, 0, "plain\r\n"}},
        {"silence in a body until close",
         "HTTP/1.0 200 OK\r\n\r\nbo",
         StreamEnd::TimedOut,
         {false, 200, "bo"}},
        {"silence without status line", "hello\r\n", StreamEnd::TimedOut, {false, 0, "hello\r\n"}},
        {"empty response", "", StreamEnd::Closed, {false, 0, ""}},
        {"only empty lines", "\r\n\r\n", StreamEnd::Closed, {false, 0, ""}},
        {"status line cut short", "HTTP/1.0 200 O", StreamEnd::Closed, {false, 0, ""}},
        {"closed after a 100",
         "HTTP/1.1 100 Continue\r\n\r\n",
         StreamEnd::Closed,
         {false, 100, ""}},
        {"closed in the headers",
         "HTTP/1.0 200 OK\r\nContent-Le",
         StreamEnd::Closed,
         {false, 200, ""}},
        {"silence in the headers",
         "HTTP/1.0 404 Not Found\r\n",
         StreamEnd::TimedOut,
         {false, 404, ""}},
        {"short body",
         "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         StreamEnd::Closed,
         {false, 200, "abc"}},
        {"chunk size not hexadecimal",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n",
         {},
         {false, 200, ""}},
        {"empty chunk size line",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n",
         {},
         {false, 200, ""}},
        {"chunk longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n0\r\n",
         {},
         {false, 200, "abc"}},
        {"closed inside a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
         StreamEnd::Closed,
         {false, 200, "hel"}},
        {"closed before the last chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n",
         StreamEnd::Closed,
         {false, 200, "ok"}},
    };
    return all;
}

TEST(HttpResponseParser, FollowsTheOutcomeTableInAnySplit)
{
    for (const auto &row : cases()) {
        for (const std::size_t piece : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(row.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(parse(row.bytes, row.end, piece), row.expected);
        }
    }
}

// A response that is complete on its own must not succeed when any part of it is missing.
TEST(HttpResponseParser, EveryProperPrefixOfAFramedResponseFails)
{
    for (const auto &row : cases()) {
        if (row.end || !row.expected.success)
            continue;
        const std::string response = row.bytes.substr(0, row.bytes.find("EXTRA"));
        for (std::size_t length = 0; length < response.size(); ++length) {
            for (const auto end : {StreamEnd::Closed, StreamEnd::TimedOut}) {
                SCOPED_TRACE(std::string(row.name) + ", first " + std::to_string(length));
                EXPECT_FALSE(parse(response.substr(0, length), end).success);
            }
        }
    }
}

TEST(HttpResponseParser, ReportsHeadersThatMatter)
{
    HttpResponseParser parser;
    parser.feed(
        "HTTP/1.0 200 OK\r\nCONTENT-TYPE:  text/html; charset=utf-8 \r\nconnection: Close\r\n\r\n");
    EXPECT_EQ(parser.contentType(), "text/html; charset=utf-8");
    EXPECT_TRUE(parser.connectionClose());
    EXPECT_FALSE(parser.isDone());
}

TEST(HttpResponseParser, NoMoreThanTheLimitsEverReachMemory)
{
    const std::string head = "HTTP/1.0 200 OK\r\n";
    const std::string line(HttpLimits::kMaxLine, 'a');
    const std::string headerAt = "X: " + std::string(HttpLimits::kMaxLine - 3, 'b');
    std::string headers;
    for (int i = 0; i < HttpLimits::kMaxHeaderLines - 1; ++i) // and Content-Length makes 1000
        headers += "X-Line: " + std::to_string(i) + "\r\n";
    const std::string emptyLines(2 * (HttpLimits::kMaxHeaderLines + 1), '\n');

    struct Limit
    {
        const char *name;
        std::string bytes;
        bool success;
    };
    const Limit limits[] = {
        {"header line at the limit", head + headerAt + "\r\nContent-Length: 0\r\n\r\n", true},
        {"header line over the limit", head + headerAt + "c\r\nContent-Length: 0\r\n\r\n", false},
        {"first line over the limit, never ended", line + "x", false},
        {"header lines at the limit", head + headers + "Content-Length: 0\r\n\r\n", true},
        {"one header line too many", head + headers + "X: 1\r\nContent-Length: 0\r\n\r\n", false},
        {"endless empty lines", emptyLines, false},
        {"length over the limit", head + "Content-Length: 67108865\r\n\r\n", false},
        {"length beyond any number", head + "Content-Length: 99999999999999999999999\r\n\r\n",
         false},
        {"chunk over the limit", head + "Transfer-Encoding: chunked\r\n\r\n4000001\r\n", false},
        {"chunk size beyond any number",
         head + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFFFFFF\r\n", false},
    };
    for (const auto &limit : limits) {
        SCOPED_TRACE(limit.name);
        HttpResponseParser parser;
        parser.feed(limit.bytes);
        // Each over-limit case is decided without waiting for the server to send or close.
        EXPECT_TRUE(parser.isDone());
        EXPECT_EQ(parser.success(), limit.success);
    }
}

// An answer that nobody reads is framed exactly like a kept one, and nothing of it stays.
TEST(HttpResponseParser, DiscardedBodyEndsAlikeAndKeepsNothing)
{
    for (const auto &row : cases()) {
        SCOPED_TRACE(row.name);
        Outcome expected = row.expected;
        expected.body.clear();
        EXPECT_EQ(parse(row.bytes, row.end, 3, BodyHandling::Discard), expected);
    }
}

// The body exists once: it grows into room reserved for its announced length and is handed over
// by moving, never copied.
TEST(HttpResponseParser, AnnouncedBodyGrowsInPlaceAndIsHandedOverWithoutACopy)
{
    constexpr std::size_t kLength = 3 * 1024 * 1024;
    HttpResponseParser parser;
    parser.feed("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kLength) + "\r\n\r\n");
    ASSERT_GE(parser.body().capacity(), kLength);
    const char *storage = parser.body().data();
    const std::string piece(64 * 1024, 'b');
    for (std::size_t sent = 0; sent < kLength; sent += piece.size())
        parser.feed(piece);
    ASSERT_TRUE(parser.success());
    EXPECT_EQ(parser.body().data(), storage);
    const std::string body = parser.takeBody();
    EXPECT_EQ(body.data(), storage);
    EXPECT_EQ(body.size(), kLength);
    EXPECT_TRUE(parser.body().empty());
}

TEST(HttpResponseParser, BodyUntilCloseStopsOverSixtyFourMebibytes)
{
    const std::string piece(1024 * 1024, 'z');
    for (const auto &[extra, handling] : {std::pair {0, BodyHandling::Keep},
                                          {1, BodyHandling::Keep},
                                          {0, BodyHandling::Discard},
                                          {1, BodyHandling::Discard}}) {
        SCOPED_TRACE(testing::Message()
                     << extra << (handling == BodyHandling::Keep ? " kept" : " discarded"));
        HttpResponseParser parser(handling);
        parser.feed("HTTP/1.0 200 OK\r\n\r\n");
        for (std::size_t sent = 0; sent < HttpLimits::kMaxBody; sent += piece.size())
            parser.feed(piece);
        parser.feed(std::string(std::size_t(extra), 'z'));
        parser.finish(StreamEnd::Closed);
        EXPECT_EQ(parser.success(), extra == 0);
        EXPECT_LE(parser.body().size(), HttpLimits::kMaxBody);
    }
}

} // namespace
} // namespace zelora
