// Reading a server's Retry-After header, and how long the widget then keeps its automatic refreshes
// back.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace zelora {

using SystemTime = std::chrono::system_clock::time_point;

// A time that only goes forward, whatever is done to the wall clock, and counts a suspend too:
// how long a hold has lasted is read from it. Counted from an unspecified start.
using MonotonicTime = std::chrono::nanoseconds;
MonotonicTime monotonicNow();

// The moment a Retry-After value names: delta-seconds counted from `now`, or an HTTP-date (the
// fixed form "Sun, 06 Nov 1994 08:49:37 GMT", and the two obsolete forms HTTP still accepts).
// Nothing for a value that is neither.
std::optional<SystemTime> retryAfterMoment(std::string_view value, SystemTime now);

// Until when automatic refreshes wait after an answer with `status` and `retryAfter`: only a 429
// or 503 with a readable moment still ahead holds them, and never more than an hour past `now`,
// so that a wrong or hostile date cannot silence the widget.
std::optional<SystemTime> serverHoldUntil(int status, std::string_view retryAfter, SystemTime now);

} // namespace zelora
