// Start to first painted frame and peak memory, the real window against the bare one.
#pragma once

#include "probe_options.h"

#include <string>

namespace zelora::probe {

// Child: shows one window ("bare" or "zelora") and, given --t0, prints "first_frame_ms",
// "first_frame_cpu_ms" and "quote_done"; stays --stay ms after the first frame.
int runFirstFrameChild(int argc, char **argv, const std::string &mode, const Options &options);

// Launcher: runs both children --runs times, alternating which goes first, and prints medians.
int runFirstFrame(const Options &options);

} // namespace zelora::probe
