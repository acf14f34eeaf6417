// The HTTP outcome table every transport is held to: reply bytes, how the stream ends, and what
// the client must make of them, for the response parser, a plain socket and TLS alike.
#pragma once

#include "tests/support/scripted_server.h"

#include <ostream>
#include <string>
#include <vector>

namespace zelora::test {

struct HttpOutcome
{
    bool success;
    int status;
    std::string body;
    bool operator==(const HttpOutcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const HttpOutcome &outcome);

// What follows the bytes: nothing needed (the server then holds the connection open, so a client
// that waits for more is caught), the server closing, or the server falling silent.
enum class ReplyEnd { Complete, Closed, Silent };

// In the bytes of a case, "EXTRA" marks where bytes after the end of the response begin.
struct HttpReplyCase
{
    const char *name;
    std::string bytes;
    ReplyEnd end;
    HttpOutcome expected;
};

const std::vector<HttpReplyCase> &httpReplyTable();

// The case as a scripted server plays it.
Reply scriptOf(const HttpReplyCase &replyCase);

// Cases only a connection can play: pauses between pieces and resets. The outcome rules are the
// same; these check that the transport hands them over unchanged.
struct ConnectionReplyCase
{
    const char *name;
    Reply reply;
    HttpOutcome expected;
};

const std::vector<ConnectionReplyCase> &connectionReplyTable();

} // namespace zelora::test
