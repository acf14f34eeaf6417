// The response parser over the shared reply table, in every split and every prefix, and its limits.
#include "fetch/http_response_parser.h"
#include "tests/support/http_replies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelora {
namespace {

using test::HttpOutcome;
using test::httpReplyTable;
using test::ReplyEnd;

// Complete gives no finish call at all, so the bytes must frame the response on their own. Silent
// is reported to the parser as a time-out.
std::optional<StreamEnd> streamEndOf(ReplyEnd end)
{
    switch (end) {
    case ReplyEnd::Complete:
        return std::nullopt;
    case ReplyEnd::Closed:
        return StreamEnd::Closed;
    case ReplyEnd::Silent:
        return StreamEnd::TimedOut;
    }
    // Keeps every path returning a value.
    return std::nullopt;
}

// Feeds the bytes in pieces of `piece` bytes (0 = all at once), then ends the stream if asked.
HttpOutcome parse(const std::string &bytes, std::optional<StreamEnd> end, std::size_t piece = 0,
                  BodyHandling handling = BodyHandling::Keep)
{
    HttpResponseParser parser(handling);
    const std::string_view all(bytes);
    // Piece 0 means one feed of the whole string; for example 10 bytes in pieces of 3 are fed as
    // 3, 3, 3 and 1, since substr clamps the last piece.
    const std::size_t step = piece == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece;
    for (std::size_t offset = 0; offset < all.size(); offset += step)
        parser.feed(all.substr(offset, step));
    if (end)
        parser.finish(*end);
    // Whether framing or finish ended the response, the parser must then be done.
    EXPECT_TRUE(parser.isDone());
    return {parser.success(), parser.status(), parser.body()};
}

TEST(HttpResponseParser, FollowsTheOutcomeTableInAnySplit)
{
    for (const auto &row : httpReplyTable()) {
        // Pieces of 1, 2, 3 and 7 bytes split the status line, the CRLFs and the chunk sizes at
        // different places, so the outcome must not depend on where reads end.
        for (const std::size_t piece : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(row.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(parse(row.bytes, streamEndOf(row.end), piece), row.expected);
        }
    }
}

// A response that is complete on its own must not succeed when any part of it is missing.
TEST(HttpResponseParser, EveryProperPrefixOfAFramedResponseFails)
{
    for (const auto &row : httpReplyTable()) {
        if (row.end != ReplyEnd::Complete || !row.expected.success)
            continue;
        // Bytes from "EXTRA" on follow the framed response and are cut off; without that marker,
        // find gives npos and the whole reply is kept. Lengths from 0 to size minus 1 then give
        // every proper prefix, the empty one included.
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
    // Header names match in any case and values lose their surrounding blanks. Without
    // Content-Length, the body runs until close, so the parser is not done yet.
    parser.feed("HTTP/1.0 200 OK\r\nCONTENT-TYPE:  text/html; charset=utf-8 \r\nconnection: "
                "Close\r\nretry-AFTER:  120 \r\n\r\n");
    EXPECT_EQ(parser.contentType(), "text/html; charset=utf-8");
    EXPECT_TRUE(parser.connectionClose());
    EXPECT_EQ(parser.retryAfter(), "120");
    EXPECT_FALSE(parser.isDone());
}

TEST(HttpResponseParser, NoMoreThanTheLimitsEverReachMemory)
{
    const std::string head = "HTTP/1.0 200 OK\r\n";
    const std::string line(HttpLimits::kMaxLine, 'a');
    // "X: " plus kMaxLine - 3 bytes is exactly kMaxLine bytes before the CRLF; the extra "c" makes
    // it one over.
    const std::string headerAt = "X: " + std::string(HttpLimits::kMaxLine - 3, 'b');
    std::string headers;
    for (int i = 0; i < HttpLimits::kMaxHeaderLines - 1; ++i) // and Content-Length makes 1000
        headers += "X-Line: " + std::to_string(i) + "\r\n";
    // More empty lines than header lines are allowed, with no status line before them.
    const std::string emptyLines(2 * (HttpLimits::kMaxHeaderLines + 1), '\n');

    struct Limit
    {
        const char *name;
        std::string bytes;
        bool success;
    };
    // 67108865 in decimal, and 4000001 in hex, are both one byte over 64 MiB (67108864). The two
    // oversized numbers must fail rather than wrap around into a small size.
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
    for (const auto &row : httpReplyTable()) {
        SCOPED_TRACE(row.name);
        HttpOutcome expected = row.expected;
        // Discarding keeps the success and the status; only the expected body becomes empty.
        expected.body.clear();
        EXPECT_EQ(parse(row.bytes, streamEndOf(row.end), 3, BodyHandling::Discard), expected);
    }
}

// The body exists once: it grows into room reserved for its announced length and is handed over
// by moving, never copied.
TEST(HttpResponseParser, AnnouncedBodyGrowsInPlaceAndIsHandedOverWithoutACopy)
{
    // 3 MiB arrives as 48 feeds of 64 KiB.
    constexpr std::size_t kLength = 3 * 1024 * 1024;
    HttpResponseParser parser;
    parser.feed("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kLength) + "\r\n\r\n");
    ASSERT_GE(parser.body().capacity(), kLength);
    // The address of the reserved storage is recorded; the same address later shows that nothing
    // was reallocated or copied.
    const char *storage = parser.body().data();
    const std::string piece(64 * 1024, 'b');
    for (std::size_t sent = 0; sent < kLength; sent += piece.size())
        parser.feed(piece);
    ASSERT_TRUE(parser.success());
    EXPECT_EQ(parser.body().data(), storage);
    // The moved string owns the same buffer, and the parser's body is left empty.
    const std::string body = parser.takeBody();
    EXPECT_EQ(body.data(), storage);
    EXPECT_EQ(body.size(), kLength);
    EXPECT_TRUE(parser.body().empty());
}

TEST(HttpResponseParser, BodyUntilCloseStopsOverSixtyFourMebibytes)
{
    const std::string piece(1024 * 1024, 'z');
    // With extra 0, exactly kMaxBody bytes arrive and close succeeds. With extra 1, one byte too
    // many must fail, whether the body is kept or discarded.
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
        // Even when over the limit, the kept body never grows past kMaxBody.
        EXPECT_LE(parser.body().size(), HttpLimits::kMaxBody);
    }
}

} // namespace
} // namespace zelora
