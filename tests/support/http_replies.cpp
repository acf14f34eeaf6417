/*
 * Holds the HTTP reply cases shared by the transport tests and turns each into a scripted server's
 * reply. httpReplyTable gives raw reply bytes, how the stream ends and the expected outcome;
 * scriptOf plays those as send and hold steps, and connectionReplyTable adds cases built from
 * pauses and resets. Both tables are function-local statics, built on first call and returned by
 * reference.
 */
#include "tests/support/http_replies.h"

namespace zelora::test {

using namespace std::chrono_literals;

// gtest prints mismatched HttpOutcome values through this; the body is quoted so an empty body
// stays visible.
std::ostream &operator<<(std::ostream &out, const HttpOutcome &outcome)
{
    return out << "{success " << outcome.success << ", status " << outcome.status << ", body \""
               << outcome.body << "\"}";
}

// The chunked cases show that a chunk extension after ";" and a trailer after the zero chunk are
// skipped, while a bad size line or a chunk overrunning its size fails with only the chunk data
// read before the fault.
const std::vector<HttpReplyCase> &httpReplyTable()
{
    using enum ReplyEnd;
    // Success means the response ended where its framing says: a 204 or 304 ends at the headers, a
    // chunked body at its zero chunk; a body without a usable length ends only at close, so
    // silence leaves success false with the bytes so far, as "bo" under 200. Status stays 0 until
    // a whole status line with a numeric code is read, and text without one becomes the body with
    // line feeds made CR LF, as "hello world\nmore" becomes "hello world\r\nmore".
    static const std::vector<HttpReplyCase> all = {
        {"content length",
         "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         Complete,
         {true, 200, "hello"}},
        {"bytes after the length are ignored",
         "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA",
         Complete,
         {true, 200, "ok"}},
        {"any case",
         "hTtP/1.1 404 Not Found\r\ncontent-LENGTH:   3 \r\n\r\nabc",
         Complete,
         {true, 404, "abc"}},
        {"server error is still a response",
         "HTTP/1.1 500 Oops\r\nContent-Length: 1\r\n\r\nx",
         Complete,
         {true, 500, "x"}},
        {"redirect is the result",
         "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nContent-Length: 5\r\n\r\nmoved",
         Complete,
         {true, 302, "moved"}},
        {"bare line feeds",
         "HTTP/1.0 200 OK\nContent-Length: 2\n\nok",
         Complete,
         {true, 200, "ok"}},
        {"code without reason",
         "HTTP/1.0 200\r\nContent-Length: 0\r\n\r\n",
         Complete,
         {true, 200, ""}},
        {"code not a number",
         "HTTP/1.0 2x0 OK\r\nContent-Length: 0\r\n\r\n",
         Complete,
         {true, 0, ""}},
        {"no blank at all", "HTTP/1.0\r\nContent-Length: 0\r\n\r\n", Complete, {true, 0, ""}},
        {"empty lines before the status line",
         "\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx",
         Complete,
         {true, 200, "x"}},
        {"100 skipped with its empty lines",
         "HTTP/1.1 100 Continue\r\n\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
         Complete,
         {true, 201, "ok"}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, "
         "Chunked\r\n\r\n5\r\nhello\r\nA;name=v\r\n0123456789\r\n0\r\nEXTRA-Trailer: ignored\r\n",
         Complete,
         {true, 200, "hello0123456789"}},
        {"chunked wins over length",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: "
         "chunked\r\n\r\n2\r\nok\r\n0\r\n",
         Complete,
         {true, 200, "ok"}},
        {"204 has no body",
         "HTTP/1.0 204 No Content\r\nContent-Length: 10\r\n\r\n",
         Complete,
         {true, 204, ""}},
        {"304 has no body", "HTTP/1.0 304 Not Modified\r\n\r\n", Complete, {true, 304, ""}},
        {"until close",
         "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nbody",
         Closed,
         {true, 200, "body"}},
        {"server error until close",
         "HTTP/1.1 500 Internal\r\n\r\noops",
         Closed,
         {true, 500, "oops"}},
        {"length not a number reads until close",
         "HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nbody",
         Closed,
         {true, 200, "body"}},
        {"no status line", "hello world\nmore", Closed, {true, 0, "hello world\r\nmore"}},
        {"no status line after a 100",
         "HTTP/1.1 100 Continue\r\n\r\nplain\r\n",
         Closed,
         {true, 0, "plain\r\n"}},
        {"silence before the status line", "", Silent, {false, 0, ""}},
        {"silence in a body until close", "HTTP/1.0 200 OK\r\n\r\nbo", Silent, {false, 200, "bo"}},
        {"silence without status line", "hello\r\n", Silent, {false, 0, "hello\r\n"}},
        {"silence in the headers", "HTTP/1.0 404 Not Found\r\n", Silent, {false, 404, ""}},
        {"silence in a length body",
         "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\npart",
         Silent,
         {false, 200, "part"}},
        {"empty response", "", Closed, {false, 0, ""}},
        {"only empty lines", "\r\n\r\n", Closed, {false, 0, ""}},
        {"status line cut short", "HTTP/1.0 200 O", Closed, {false, 0, ""}},
        {"closed after a 100", "HTTP/1.1 100 Continue\r\n\r\n", Closed, {false, 100, ""}},
        {"closed in the headers", "HTTP/1.0 200 OK\r\nContent-Le", Closed, {false, 200, ""}},
        {"short body",
         "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         Closed,
         {false, 200, "abc"}},
        {"chunk size not hexadecimal",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n",
         Complete,
         {false, 200, ""}},
        {"empty chunk size line",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n",
         Complete,
         {false, 200, ""}},
        {"chunk longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n0\r\n",
         Complete,
         {false, 200, "abc"}},
        {"closed inside a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
         Closed,
         {false, 200, "hel"}},
        {"closed before the last chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n",
         Closed,
         {false, 200, "ok"}},
    };
    return all;
}

// Empty bytes send nothing, so an empty case is only a hold; Complete and Silent play the same
// script, bytes then hold, and differ only in what the case expects, while Closed is the only end
// with no hold after the bytes.
Reply scriptOf(const HttpReplyCase &replyCase)
{
    Reply reply;
    if (!replyCase.bytes.empty())
        reply.push_back(send(replyCase.bytes));
    if (replyCase.end != ReplyEnd::Closed)
        reply.push_back(hold());
    return reply;
}

const std::vector<ConnectionReplyCase> &connectionReplyTable()
{
    // Used only while the static table is built on the first call.
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    // Pauses split a reply across separate writes that the client must join; a reset ends a body
    // that runs until close successfully, but in the headers or before a stated length it fails.
    static const std::vector<ConnectionReplyCase> all = {
        {"100 continue, then a pause",
         {send("HTTP/1.1 100 Continue\r\n\r\n"), pause(50ms),
          send(ok + "Content-Length: 2\r\n\r\nok")},
         {true, 200, "ok"}},
        {"chunks apart, held open",
         {send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"), pause(50ms),
          send("2\r\nde\r\n0\r\n"), hold()},
         {true, 200, "abcde"}},
        {"reset ends a body until close",
         {send(ok + "\r\nall of it"), pause(50ms), reset()},
         {true, 200, "all of it"}},
        {"reset in the headers",
         {send(ok + "Content-Type: text/html\r\n"), pause(50ms), reset()},
         {false, 200, ""}},
        {"reset in a length body",
         {send(ok + "Content-Length: 9\r\n\r\nabc"), pause(50ms), reset()},
         {false, 200, "abc"}},
    };
    return all;
}

} // namespace zelora::test
