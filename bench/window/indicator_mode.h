// CPU of the real window with its busy indicator turning, against repainting the same 24 x 24
// region at 30 frames per second, in the real window and in the bare one.
#pragma once

#include "probe_options.h"

namespace zelora::probe {

// With --frames N --variant V, runs one variant for N counted frames under callgrind instead.
int runIndicator(int argc, char **argv, const Options &options);

} // namespace zelora::probe
