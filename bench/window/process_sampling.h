// CPU and wake-ups of another process read from /proc.
#pragma once

#include <sys/types.h>

namespace zelora::probe {

struct ProcSample
{
    double processCpuSeconds = 0; // all threads, also those that have ended
    double mainThreadCpuMs = 0;
    long mainThreadSwitches = 0; // each one a wake-up of the main thread
};

ProcSample sampleProcess(pid_t pid);

} // namespace zelora::probe
