/*
 * Measures idle cost by starting the real binary and a bare window (this probe's own executable in
 * child mode) side by side. Both get a temporary config and state directory. Each is sampled from
 * /proc at three moments after a common start: settle, idle-end and settle plus the window length.
 * From those samples, report prints each process's CPU and main-thread wakeups for the span with
 * no refresh and for the span that holds one. Both children are then sent SIGTERM.
 */
#include "bench/window/figures.h"
#include "bench/window/modes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace zelora::probe {

namespace {

// Output is forwarded to the probe's own, and the wait for the start ensures processId() is valid
// when the first sample is taken.
void start(QProcess &process, const QString &program, const QStringList &arguments,
           const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    process.waitForStarted();
}

// SIGTERM, then the exit status (-1 for a crash or no exit within ten seconds).
int terminate(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// s holds the samples at settle, idle-end and settle plus window, in that order. The first line
// takes the difference between samples 0 and 1 and scales it to 60 s: 0.1 s of CPU over 54 s idle
// prints 0.111. The second line spans samples 0 to 2.
void report(const char *name, const std::vector<ProcSample> &s, double idleSeconds, double window)
{
    std::printf("  %-6s idle %4.1f s: process %.3f s CPU (%.3f s per 60 s), main thread %.1f ms, "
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
}

} // namespace

int runIdle(int argc, char **argv, const ProbeOptions &options)
{
    QCoreApplication app(argc, argv);
    // The window's first refresh comes 1 s after start, the next 60 s after that one.
    const double settle = options.number(QStringLiteral("settle"), 5);
    // With the defaults the samples fall at 5, 59 and 65 s: refreshes come at 1 s and 61 s, so 5
    // to 59 s holds none and 5 to 65 s holds the one at 61 s.
    const double idleEnd = options.number(QStringLiteral("idle-end"), 59);
    const double window = options.number(QStringLiteral("seconds"), 60);
    // Settings and history of our own: the user's saved position and price history are neither
    // read nor written.
    QTemporaryDir config;
    // Both children get the same temporary directories; they are removed when config goes out of
    // scope at return, after both children are terminated.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), config.path());

    // Taken before either child starts, so every sample time is counted from this moment for both.
    const qint64 startNs = monotonicNs();
    QProcess zelora, bare;
    start(zelora, options.argument, {}, environment);
    // --stay 600000 keeps the bare child up for ten minutes after its first frame, well past the
    // last sample at the default times.
    start(bare, QCoreApplication::applicationFilePath(),
          {QStringLiteral("child"), QStringLiteral("bare"), QStringLiteral("--stay"),
           QStringLiteral("600000")},
          environment);
    std::vector<ProcSample> z, b;
    for (const double at : {settle, idleEnd, settle + window}) {
        sleepUntil(startNs, at);
        z.push_back(sampleProcess(zelora.processId()));
        b.push_back(sampleProcess(bare.processId()));
    }
    // Only the real binary's status is reported; a -1 here stands for both a crash and a timeout.
    const int zeloraStatus = terminate(zelora);
    terminate(bare);

    std::printf("real binary %s beside the bare window, from %.1f s after start "
                "(process CPU in clock ticks of %.0f ms)\n",
                qPrintable(options.argument), settle, 1000.0 / double(sysconf(_SC_CLK_TCK)));
    report("zelora", z, idleEnd - settle, window);
    report("bare", b, idleEnd - settle, window);
    std::printf("  totals since start at the end: zelora %.2f s CPU, main thread woken %ld times; "
                "bare %.2f s CPU, woken %ld times\n",
                z[2].processCpuSeconds, z[2].mainThreadSwitches, b[2].processCpuSeconds,
                b[2].mainThreadSwitches);
    std::printf("  zelora exit on SIGTERM: %d\n", zeloraStatus);
    // The exit statuses never change the result.
    return 0;
}

} // namespace zelora::probe
