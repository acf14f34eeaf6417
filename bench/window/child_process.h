// Child processes of the probe: itself again as a first-frame child, or another binary.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zelora::probe {

struct ChildResult
{
    double firstFrameMs = std::nan("");
    double firstFrameCpuMs = std::nan(""); // the child's CPU from fork to its first frame
    bool quoteDone = false;
    double peakRssKb = 0;
    double cpuSeconds = 0;
    int status = -1;
};

// Forks and execs this probe with `args` and "--t0 <now>", so the figure includes loading the
// libraries; waits for it and reads what it printed.
ChildResult launchChild(const std::vector<std::string> &args);

// Forks and execs args[0] with `args`, without waiting.
pid_t spawn(const std::vector<std::string> &args);

} // namespace zelora::probe
