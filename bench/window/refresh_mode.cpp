#include "refresh_mode.h"

#include "app/zelora_form.h"
#include "fetch/http_thread.h"
#include "fixed_server.h"
#include "probe_application.h"
#include "probe_clock.h"
#include "quote_page_of_size.h"
#include "scene/td2_scene.h"
#include "scratch_config.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace zelora::probe {

int runRefresh(int argc, char **argv, const Options &options)
{
    const int runs = int(options.number("--runs", 30));
    const qsizetype size = qsizetype(options.number("--size", 300 * 1024));
    ScratchConfig config;
    ProbeApplication app(argc, argv);

    const QByteArray page = quotePageOfSize(size);
    FixedServer server(page, false);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    TZeloraForm form(zelora::RefreshEndpoints {host, host, host}, nullptr);
    form.refreshCycle().stopTimers();
    form.show();
    runEventLoopFor(1000);

    // Per refresh: main-thread CPU by what it was spent on.
    std::map<std::string, qint64> spent;
    int maskRenders = 0, scenePaints = 0;
    bool completed = false;
    bool repainted = false;
    QEventLoop *waiting = nullptr;
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64 cpuNs, int depth) {
        if (depth == 0) {
            const char *what = "other events";
            if (type == QEvent::MetaCall && qobject_cast<zelora::THTTPThread *>(receiver))
                what = "completion (QuoteThreadDone: read page, update board)";
            else if (type == QEvent::MetaCall && receiver == form.scene()) {
                what = "input mask (whole scene rendered off-screen, alpha scanned)";
                ++maskRenders;
            } else if (type == QEvent::UpdateRequest || type == QEvent::Paint
                       || type == QEvent::Expose)
                what = "repaint";
            else if (type == QEvent::Timer)
                what = "timers (busy indicator frames)";
            spent[what] += cpuNs;
        }
        if (type == QEvent::Paint && receiver == form.scene())
            ++scenePaints;
        if (completed && !repainted && type == QEvent::Paint && receiver == form.scene()) {
            repainted = true;
            // After the repaint in progress has flushed.
            QTimer::singleShot(0, waiting, &QEventLoop::quit);
        }
    };
    QObject::connect(&form.refreshCycle(), &zelora::RefreshCycle::quoteCompleted,
                     [&] { completed = true; });

    std::vector<double> totalMs, wallMs, requestMs, masks, paints;
    std::map<std::string, std::vector<double>> parts;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        spent.clear();
        maskRenders = scenePaints = 0;
        completed = repainted = false;
        QEventLoop loop;
        waiting = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(10000);

        const qint64 wall0 = monotonicNs();
        const qint64 cpu0 = threadCpuNs();
        form.MenuItem2Click(); // "Güncelle": RefreshQuotes
        const qint64 cpuRequest = threadCpuNs() - cpu0;
        loop.exec();
        const qint64 cpu = threadCpuNs() - cpu0;
        const qint64 wall = monotonicNs() - wall0;
        waiting = nullptr;
        const QString status
            = QString::fromStdString(form.board().slot(zelora::BoardSlot::StatusText).text);
        if (!repainted || !status.startsWith(QStringLiteral("Son Güncelleme"))) {
            ++failures;
            std::printf("run %d failed: status \"%s\"\n", run + 1, qPrintable(status));
            continue;
        }
        totalMs.push_back(double(cpu) / 1e6);
        wallMs.push_back(double(wall) / 1e6);
        requestMs.push_back(double(cpuRequest) / 1e6);
        masks.push_back(maskRenders);
        paints.push_back(scenePaints);
        for (const auto &[what, ns] : spent)
            parts[what].push_back(double(ns) / 1e6);
        runEventLoopFor(100);
    }
    app.afterEvent = nullptr;

    std::printf("page %lld bytes, %d refreshes through the real window and workers, server on a "
                "thread of its own\n",
                static_cast<long long>(page.size()), runs);
    std::printf("main-thread CPU per refresh, request to repainted board: median %.3f ms, max "
                "%.3f ms (goal < 2 ms)\n",
                median(totalMs), maximum(totalMs));
    std::printf("  RefreshQuotes call (start both workers, show busy): median %.3f ms\n",
                median(requestMs));
    for (const auto &[what, values] : parts)
        std::printf("  %-56s median %.3f ms, max %.3f ms\n", what.c_str(), median(values),
                    maximum(values));
    std::printf("  per refresh, median: %.0f input mask renders, %.0f scene paints\n",
                median(masks), median(paints));
    std::printf("wall time per refresh (loopback, busy machine): median %.1f ms\n", median(wallMs));
    std::printf("requests served: %d\n", server.requests());
    if (failures)
        std::printf("FAILED refreshes: %d\n", failures);
    return failures ? 1 : 0;
}

int runSilent(int argc, char **argv, const Options &options)
{
    const int seconds = int(options.number("--seconds", 3));
    ScratchConfig config;
    ProbeApplication app(argc, argv);
    FixedServer server(QByteArray(), true);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    TZeloraForm form(zelora::RefreshEndpoints {host, host, host}, nullptr);
    form.refreshCycle().stopTimers();
    form.show();
    runEventLoopFor(500);

    auto lateness = [&](bool refreshing) {
        if (refreshing)
            form.MenuItem2Click();
        std::vector<double> late;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        qint64 last = monotonicNs();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = monotonicNs();
            late.push_back(double(now - last) / 1e6 - 10);
            last = now;
        });
        tick.start(10);
        runEventLoopFor(seconds * 1000);
        return late;
    };
    const std::vector<double> idle = lateness(false);
    const std::vector<double> silent = lateness(true);
    std::printf("10 ms timer on the main thread, lateness over %d s: idle window median %.2f ms, "
                "max %.1f ms; while the quote request hangs on a silent server median %.2f ms, "
                "max %.1f ms; connections accepted %d\n",
                seconds, median(idle), maximum(idle), median(silent), maximum(silent),
                server.requests());
    // The window's destruction waits for the hanging request (up to the silence limit); the
    // figure is printed, so leave at once.
    std::fflush(stdout);
    _exit(0);
}

} // namespace zelora::probe
