// A finished request as a plain value: how it ended, what the server said, and when it ended.
#pragma once

#include "quote/failure_reasons.h"

#include <chrono>
#include <string_view>

namespace zelora {

struct RequestResult
{
    RequestEnd end = RequestEnd::Cancelled;
    // The answer's status; 500 from the client itself when no server was reached.
    int status = 0;
    TlsFailure tls = TlsFailure::None;
    // The answer's body, not copied: it stays with the worker that read it, so the value is read
    // before the worker frees it or ends.
    std::string_view body;
    // The answer's Retry-After value as sent, empty without one; read as the body is.
    std::string_view retryAfter;
    std::chrono::system_clock::time_point ended;
};

} // namespace zelora
