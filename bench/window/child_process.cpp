/*
 * Starts child processes with fork and execv. launchChild reruns this same executable with the
 * given arguments plus "--t0" and a timestamp, captures its stdout through a pipe, reaps it with
 * wait4 and turns its resource usage and printed figures into a ChildResult. spawn starts another
 * binary and returns at once, leaving the reaping to the caller.
 */
#include "child_process.h"

#include "probe_clock.h"

#include <cerrno>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelora::probe {

ChildResult launchChild(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    // Taken before fork so the child's reported time includes the fork, the exec and loading its
    // libraries.
    const qint64 launched = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> full = {"window_probe"};
        full.insert(full.end(), args.begin(), args.end());
        full.push_back("--t0");
        full.push_back(std::to_string(launched));
        std::vector<char *> argv;
        for (std::string &arg : full)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Executes the running binary again; 127 signals that exec failed.
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end-of-file after the child
    // exits.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage {};
    // wait4 both reaps the child and returns its rusage; ru_maxrss is in kilobytes on Linux.
    wait4(pid, &status, 0, &usage);

    ChildResult result;
    // A child ended by a signal reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakRssKb = double(usage.ru_maxrss);
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (const size_t at = text.find("first_frame_ms "); at != std::string::npos)
        result.firstFrameMs = std::atof(text.c_str() + at + 15);
    if (const size_t at = text.find("first_frame_cpu_ms "); at != std::string::npos)
        result.firstFrameCpuMs = std::atof(text.c_str() + at + 19);
    result.quoteDone = text.find("quote_done 1") != std::string::npos;
    return result;
}

pid_t spawn(const std::vector<std::string> &args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The copy gives non-const strings, whose data() yields the char * that execv needs.
        std::vector<std::string> copy = args;
        std::vector<char *> argv;
        for (std::string &arg : copy)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

} // namespace zelora::probe
