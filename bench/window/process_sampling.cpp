/*
 * Reads a process's CPU time, and its main thread's CPU time and context switches, from the text
 * files under /proc/<pid>. readFile returns a whole file's text, or an empty string if it cannot
 * be opened. sampleProcess parses each of the three files on its own, so a file that is missing or
 * unreadable leaves only its own fields at zero.
 */
#include "process_sampling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace zelora::probe {

namespace {

std::string readFile(const std::string &path)
{
    std::string text;
    if (std::FILE *file = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        // Reads until fread returns 0, at end of file or on error, rather than trusting a file
        // size.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

} // namespace

ProcSample sampleProcess(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    ProcSample sample;
    const std::string stat = readFile(base + "/stat");
    // Fields after the command name, which may hold blanks: state is field 3, utime 14, stime 15.
    if (const size_t close = stat.rfind(')'); close != std::string::npos) {
        unsigned long long utime = 0, stime = 0;
        // close + 2 skips the ')' and the blank after it, so the scan starts at the state field;
        // eleven skipped fields then bring it to utime and stime.
        std::sscanf(stat.c_str() + close + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime);
        // Clock ticks to seconds: for example, 250 ticks at 100 per second give 2.5 s.
        sample.processCpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    // atof stops at the first blank, so only the leading nanosecond count is taken; an empty file
    // gives 0.
    sample.mainThreadCpuMs = std::atof(readFile(base + "/schedstat").c_str()) / 1e6;
    const std::string status = readFile(base + "/status");
    for (const char *key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
        if (const size_t at = status.find(key); at != std::string::npos)
            sample.mainThreadSwitches += std::atol(status.c_str() + at + std::strlen(key));
    }
    return sample;
}

} // namespace zelora::probe
