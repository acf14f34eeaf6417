// Idle: the real binary and the bare window side by side, CPU read from /proc while nothing
// animates, and over a window of the same length that holds one periodic refresh.
#pragma once

#include "probe_options.h"

#include <string>

namespace zelora::probe {

int runIdle(const Options &options, const std::string &binary);

} // namespace zelora::probe
