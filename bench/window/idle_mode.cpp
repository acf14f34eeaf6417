#include "idle_mode.h"

#include "child_process.h"
#include "probe_clock.h"
#include "process_sampling.h"
#include "scratch_config.h"

#include <cstdio>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelora::probe {

int runIdle(const Options &options, const std::string &binary)
{
    // The window's first refresh comes 1 s after start, the next 60 s after that one.
    const double settle = options.number("--settle", 5);
    const double idleEnd = options.number("--idle-end", 59);
    const double window = options.number("--seconds", 60);
    ScratchConfig config;
    const qint64 start = monotonicNs();
    const pid_t zelora = spawn({binary});
    const pid_t bare = spawn({"/proc/self/exe", "idle-bare", "--stay", "600000"});
    std::vector<ProcSample> z, b;
    for (const double at : {settle, idleEnd, settle + window}) {
        sleepUntil(start, at);
        z.push_back(sampleProcess(zelora));
        b.push_back(sampleProcess(bare));
    }
    kill(zelora, SIGTERM);
    kill(bare, SIGTERM);
    int zeloraStatus = 0, bareStatus = 0;
    waitpid(zelora, &zeloraStatus, 0);
    waitpid(bare, &bareStatus, 0);

    const double idleSeconds = idleEnd - settle;
    const auto report = [&](const char *name, const std::vector<ProcSample> &s) {
        std::printf(
            "  %-6s idle %4.1f s: process %.3f s CPU (%.3f s per 60 s), main thread %.1f ms, "
            "woken %ld times\n",
            name, idleSeconds, s[1].processCpuSeconds - s[0].processCpuSeconds,
            (s[1].processCpuSeconds - s[0].processCpuSeconds) * 60 / idleSeconds,
            s[1].mainThreadCpuMs - s[0].mainThreadCpuMs,
            s[1].mainThreadSwitches - s[0].mainThreadSwitches);
        std::printf("  %-6s %4.0f s holding one refresh: process %.3f s CPU, main thread %.1f ms, "
                    "woken %ld times\n",
                    name, window, s[2].processCpuSeconds - s[0].processCpuSeconds,
                    s[2].mainThreadCpuMs - s[0].mainThreadCpuMs,
                    s[2].mainThreadSwitches - s[0].mainThreadSwitches);
    };
    std::printf("real binary %s beside the bare window, from %.1f s after start "
                "(process CPU in clock ticks of %.0f ms)\n",
                binary.c_str(), settle, 1000.0 / double(sysconf(_SC_CLK_TCK)));
    report("zelora", z);
    report("bare", b);
    std::printf("  totals since start at the end: zelora %.2f s CPU, main thread woken %ld times; "
                "bare %.2f s CPU, woken %ld times\n",
                z[2].processCpuSeconds, z[2].mainThreadSwitches, b[2].processCpuSeconds,
                b[2].mainThreadSwitches);
    std::printf("  zelora exit on SIGTERM: %d\n",
                WIFEXITED(zeloraStatus) ? WEXITSTATUS(zeloraStatus) : -1);
    return 0;
}

} // namespace zelora::probe
