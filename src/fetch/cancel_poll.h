// How often the blocking waits of a request look whether it was cancelled.
#pragma once

#include <chrono>

namespace zelora {

// Short enough that a cancelled request ends well within a tenth of a second, long enough that a
// request waiting a minute for its server costs no measurable CPU.
inline constexpr std::chrono::milliseconds kCancelPollInterval {20};

} // namespace zelora
