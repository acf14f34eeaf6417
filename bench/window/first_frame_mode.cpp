/*
 * Measures how long this program takes from process start to its first painted frame, against a
 * bare Qt window. runFirstFrame launches alternating child runs of this same binary with isolated
 * settings, collects the key-value lines each child prints, and reports medians, paired ratios and
 * peak memory. runFirstFrameChild is what each child runs: it shows either the real window or
 * BareWindow, notes the first widget paint through ProbeApplication's afterEvent hook, prints the
 * elapsed time and its CPU, stays for --stay milliseconds and then prints its resource usage.
 */
#include "app/command_modes.h"
#include "app/zelora_form.h"
#include "bench/window/bare_window.h"
#include "bench/window/figures.h"
#include "bench/window/modes.h"
#include "bench/window/probe_application.h"
#include "settings/settings_directory.h"
#include "zelora/version.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <sys/resource.h>

namespace zelora::probe {

namespace {

// What one child printed: first_frame_ms, first_frame_cpu_ms, quote_done, peak_rss_kb, cpu_s.
using ChildFigures = QHash<QByteArray, double>;

// Only lines of exactly two blank-separated words count; a repeated key keeps its last value.
ChildFigures readFigures(const QByteArray &printed)
{
    ChildFigures figures;
    for (const QByteArray &line : printed.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2)
            figures.insert(words[0], words[1].toDouble());
    }
    return figures;
}

// Starts this probe as a child showing `window`, with the time of the start, so that its figure
// includes loading the libraries; empty figures if it failed.
ChildFigures launchChild(const QString &window, int stayMs, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The start time is taken in the parent just before start, so the child's figure covers the
    // whole process start.
    const QStringList arguments = {QStringLiteral("child"),  window,
                                   QStringLiteral("--stay"), QString::number(stayMs),
                                   QStringLiteral("--t0"),   QString::number(monotonicNs())};
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A child shows one window and stays a few seconds; a minute more is plenty on a busy machine.
    if (!child.waitForFinished(stayMs + 60000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    // A crash or a nonzero exit also yields empty figures.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return readFigures(child.readAllStandardOutput());
}

// Connects to the real window's first completed refresh, once it is there.
void watchFirstRefresh(bool &done)
{
    // Called at the first paint, once the real window exists; done must outlive the connection,
    // and in runFirstFrameChild it lives until the function returns.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TZeloraForm *>(widget))
            QObject::connect(&form->refreshCycle(), &RefreshCycle::quoteCompleted,
                             [&done] { done = true; });
    }
}

void printOwnUsage(bool quoteDone)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Printed in the same "key value" form that readFigures parses; ru_maxrss is kilobytes.
    std::printf("quote_done %d\npeak_rss_kb %ld\ncpu_s %.6f\n", quoteDone ? 1 : 0, usage.ru_maxrss,
                cpu);
}

struct Series
{
    std::vector<double> frameMs, frameCpuMs, rssMb, cpuSeconds;

    // A missing key reads as 0; peak RSS is converted from kB to MB by dividing by 1024.
    void add(const ChildFigures &f)
    {
        frameMs.push_back(f.value("first_frame_ms"));
        frameCpuMs.push_back(f.value("first_frame_cpu_ms"));
        rssMb.push_back(f.value("peak_rss_kb") / 1024);
        cpuSeconds.push_back(f.value("cpu_s"));
    }
};

// The median of paired ratios compares each zelora run with the bare run beside it, e.g. 120 ms
// against 100 ms gives 1.20; the plain ratio divides the two medians. Empty series give NaN.
void printSummary(int runs, const Series &bare, const Series &zelora,
                  const std::vector<double> &pairRatios)
{
    const double bareMs = median(bare.frameMs), zeloraMs = median(zelora.frameMs);
    const double bareCpu = median(bare.frameCpuMs), zeloraCpu = median(zelora.frameCpuMs);
    const double bareRss = median(bare.rssMb), zeloraRss = median(zelora.rssMb);
    std::printf("\nstart to first painted frame, median of %d: bare %.1f ms, zelora %.1f ms, "
                "ratio %.2f (median of paired ratios %.2f; goal <= 1.30)\n",
                runs, bareMs, zeloraMs, zeloraMs / bareMs, median(pairRatios));
    std::printf("CPU from start to first painted frame, median: bare %.1f ms, zelora %.1f ms, "
                "ratio %.2f (the same figure, less disturbed by a busy machine)\n",
                bareCpu, zeloraCpu, zeloraCpu / bareCpu);
    std::printf("peak RSS, median: bare %.1f MB, zelora %.1f MB, difference %.1f MB "
                "(max: %.1f / %.1f MB; goal: at most +7.2, on the way to +4)\n",
                bareRss, zeloraRss, zeloraRss - bareRss, maximum(bare.rssMb),
                maximum(zelora.rssMb));
    std::printf("CPU of the whole run, median: bare %.3f s, zelora %.3f s\n",
                median(bare.cpuSeconds), median(zelora.cpuSeconds));
}

} // namespace

int runFirstFrameChild(int argc, char **argv, const ProbeOptions &options)
{
    // The argument "zelora" selects the real window; anything else shows BareWindow.
    const bool real = options.argument == QLatin1String("zelora");
    const qint64 launched = qint64(options.number(QStringLiteral("t0"), 0));
    const int stayMs = int(options.number(QStringLiteral("stay"), 0));
    if (real) { // as the real entry does
        QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(kZeloraVersion));
    }
    ProbeApplication app(argc, argv);
    bool painted = false, quoteDone = false;
    // Fires on every event, but only the first Paint delivered to a widget passes; painted keeps
    // it from firing again.
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64, int) {
        if (painted || type != QEvent::Paint || !receiver->isWidgetType())
            return;
        painted = true;
        watchFirstRefresh(quoteDone);
        // Queued behind the rest of this repaint, which flushes the frame to the display.
        QTimer::singleShot(0, [&] {
            // Without --t0, run by hand, nothing is printed; the process CPU clock counts from
            // this process's start.
            if (launched)
                std::printf("first_frame_ms %.3f\nfirst_frame_cpu_ms %.3f\n",
                            double(monotonicNs() - launched) / 1e6, double(processCpuNs()) / 1e6);
            QTimer::singleShot(stayMs, &app, &QCoreApplication::quit);
        });
    };
    int status = 0;
    if (real) {
        status = runWidget(settingsDirectory()); // the real entry's window, from the same code
    } else {
        BareWindow bare;
        bare.show();
        status = ProbeApplication::exec();
    }
    // Cleared because the hook captures locals of this function that are about to go away.
    app.afterEvent = nullptr;
    if (launched)
        printOwnUsage(quoteDone);
    return status;
}

int runFirstFrame(int argc, char **argv, const ProbeOptions &options)
{
    QCoreApplication app(argc, argv);
    const int runs = int(options.number(QStringLiteral("runs"), 20));
    const int stayMs = int(options.number(QStringLiteral("stay"), 3000));
    // Settings and history of our own: the user's saved position and price history are neither
    // read nor written.
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both directories point to the same temporary directory, removed when config goes out of
    // scope.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), config.path());

    Series bare, zelora;
    std::vector<double> pairRatios;
    int quotesDone = 0, failures = 0;
    std::printf("run  bare_ms  zelora_ms  bare_rss_MB  zelora_rss_MB  (children stay %d ms)\n",
                stayMs);
    for (int run = 0; run < runs; ++run) {
        // Alternate which one goes first, so neither always meets a warmer cache.
        const QStringList order = run % 2
            ? QStringList {QStringLiteral("zelora"), QStringLiteral("bare")}
            : QStringList {QStringLiteral("bare"), QStringLiteral("zelora")};
        QHash<QString, ChildFigures> figures;
        for (const QString &window : order)
            figures.insert(window, launchChild(window, stayMs, environment));
        const ChildFigures b = figures.value(QStringLiteral("bare"));
        const ChildFigures z = figures.value(QStringLiteral("zelora"));
        // Each child without first_frame_ms counts as a failure and adds nothing to its series.
        for (const auto &[child, series] : {std::pair {&b, &bare}, std::pair {&z, &zelora}}) {
            if (child->contains("first_frame_ms"))
                series->add(*child);
            else
                ++failures;
        }
        // The bool adds 1 for each zelora child that reported a finished quote refresh.
        quotesDone += z.value("quote_done") > 0;
        const double bareMs = b.value("first_frame_ms", NAN),
                     zeloraMs = z.value("first_frame_ms", NAN);
        // NaN fails both comparisons, so a pair ratio is only kept when both children reported a
        // time.
        if (bareMs > 0 && zeloraMs > 0)
            pairRatios.push_back(zeloraMs / bareMs);
        std::printf("%3d  %7.1f  %9.1f  %11.1f  %13.1f\n", run + 1, bareMs, zeloraMs,
                    b.value("peak_rss_kb", NAN) / 1024, z.value("peak_rss_kb", NAN) / 1024);
        // Flushes each row so progress shows even when stdout is a pipe or a file.
        std::fflush(stdout);
    }
    printSummary(runs, bare, zelora, pairRatios);
    std::printf("zelora runs whose first refresh completed while they stayed: %d of %d\n",
                quotesDone, runs);
    if (failures)
        std::printf("FAILED children: %d\n", failures);
    // Any failed child makes the whole probe exit with 1.
    return failures ? 1 : 0;
}

} // namespace zelora::probe
