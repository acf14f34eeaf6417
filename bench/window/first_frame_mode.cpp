#include "first_frame_mode.h"

#include "app/termination_signals.h"
#include "app/zelora_form.h"
#include "bare_window.h"
#include "child_process.h"
#include "probe_application.h"
#include "probe_clock.h"
#include "probe_form.h"
#include "resources/pictures.h"
#include "scratch_config.h"
#include "settings/settings_directory.h"
#include "settings/window_position_store.h"
#include "zelora/version.h"

#include <QIcon>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace zelora::probe {

int runFirstFrameChild(int argc, char **argv, const std::string &mode, const Options &options)
{
    const qint64 launched = qint64(options.number("--t0", 0));
    const int stayMs = int(options.number("--stay", 0));
    if (mode == "zelora") {
        // As the real entry does before and around its window.
        QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(zelora::kZeloraVersion));
    }
    ProbeApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<zelora::TerminationSignals> termination;
    bool quoteDone = false;
    if (mode == "zelora") {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelora"));
        QApplication::setWindowIcon(QIcon(QString::fromLatin1(zelora::pictures::AppIcon)));
        // As the real entry does; runFirstFrame pointed XDG_CONFIG_HOME at a scratch directory.
        auto form = std::make_unique<TZeloraForm>(
            endpointsFromEnvironmentOr(QStringLiteral("127.0.0.1:18080")),
            std::make_unique<WindowPositionStore>(zelora::settingsDirectory()));
        QObject::connect(&form->refreshCycle(), &zelora::RefreshCycle::quoteCompleted,
                         [&] { quoteDone = true; });
        termination = std::make_unique<zelora::TerminationSignals>();
        window = std::move(form);
    } else {
        window = std::make_unique<BareWindow>();
    }

    bool painted = false;
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64, int) {
        if (painted || type != QEvent::Paint || !belongsTo(receiver, window.get()))
            return;
        painted = true;
        // Queued behind the rest of this repaint, which flushes the frame to the display.
        QTimer::singleShot(0, [&] {
            const qint64 now = monotonicNs();
            if (launched) {
                std::printf("first_frame_ms %.3f\nfirst_frame_cpu_ms %.3f\n",
                            double(now - launched) / 1e6, double(processCpuNs()) / 1e6);
                std::fflush(stdout);
            }
            QTimer::singleShot(stayMs, &app, &QCoreApplication::quit);
        });
    };
    window->show();
    const int status = ProbeApplication::exec();
    app.afterEvent = nullptr;
    if (launched)
        std::printf("quote_done %d\n", quoteDone ? 1 : 0);
    return status;
}

int runFirstFrame(const Options &options)
{
    const int runs = int(options.number("--runs", 20));
    const std::string stay = std::to_string(int(options.number("--stay", 3000)));
    ScratchConfig config;
    std::map<std::string, std::vector<double>> frame, frameCpu, rss, cpu;
    int quotesDone = 0, failures = 0;
    std::vector<double> pairRatios;
    std::printf("run  bare_ms  zelora_ms  bare_rss_MB  zelora_rss_MB  (children stay %s ms)\n",
                stay.c_str());
    for (int run = 0; run < runs; ++run) {
        // Alternate which one goes first, so neither always meets a warmer cache.
        const std::vector<std::string> order = run % 2
            ? std::vector<std::string> {"zelora", "bare"}
            : std::vector<std::string> {"bare", "zelora"};
        std::map<std::string, ChildResult> results;
        for (const std::string &mode : order)
            results[mode] = launchChild({"child", mode, "--stay", stay});
        for (const auto &[mode, result] : results) {
            if (result.status != 0 || std::isnan(result.firstFrameMs)) {
                ++failures;
                continue;
            }
            frame[mode].push_back(result.firstFrameMs);
            frameCpu[mode].push_back(result.firstFrameCpuMs);
            rss[mode].push_back(result.peakRssKb / 1024);
            cpu[mode].push_back(result.cpuSeconds);
        }
        quotesDone += results["zelora"].quoteDone;
        if (results["bare"].firstFrameMs > 0 && results["zelora"].firstFrameMs > 0)
            pairRatios.push_back(results["zelora"].firstFrameMs / results["bare"].firstFrameMs);
        std::printf("%3d  %7.1f  %9.1f  %11.1f  %13.1f\n", run + 1, results["bare"].firstFrameMs,
                    results["zelora"].firstFrameMs, results["bare"].peakRssKb / 1024,
                    results["zelora"].peakRssKb / 1024);
        std::fflush(stdout);
    }
    const double bareMs = median(frame["bare"]), zeloraMs = median(frame["zelora"]);
    const double bareRss = median(rss["bare"]), zeloraRss = median(rss["zelora"]);
    std::printf("\nstart to first painted frame, median of %d: bare %.1f ms, zelora %.1f ms, "
                "ratio %.2f (median of paired ratios %.2f; goal <= 1.30)\n",
                runs, bareMs, zeloraMs, zeloraMs / bareMs, median(pairRatios));
    std::printf("CPU from fork to first painted frame, median: bare %.1f ms, zelora %.1f ms, "
                "ratio %.2f (the same figure, less disturbed by a busy machine)\n",
                median(frameCpu["bare"]), median(frameCpu["zelora"]),
                median(frameCpu["zelora"]) / median(frameCpu["bare"]));
    std::printf("peak RSS, median: bare %.1f MB, zelora %.1f MB, difference %.1f MB "
                "(max: %.1f / %.1f MB; goal <= 8 MB)\n",
                bareRss, zeloraRss, zeloraRss - bareRss, maximum(rss["bare"]),
                maximum(rss["zelora"]));
    std::printf("CPU of the whole run, median: bare %.3f s, zelora %.3f s\n", median(cpu["bare"]),
                median(cpu["zelora"]));
    std::printf("zelora runs whose first refresh completed while they stayed: %d of %d\n",
                quotesDone, runs);
    if (failures)
        std::printf("FAILED children: %d\n", failures);
    return failures ? 1 : 0;
}

} // namespace zelora::probe
