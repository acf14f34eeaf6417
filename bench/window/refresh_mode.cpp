#include "app/zelora_form.h"
#include "bench/window/figures.h"
#include "bench/window/modes.h"
#include "bench/window/probe_application.h"
#include "fetch/http_thread.h"
#include "scene/td2_scene.h"
#include "tests/support/scripted_server.h"
#include "tools/demo_price_model.h"
#include "tools/demo_quote_page.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zelora::probe {

namespace {

using test::ScriptedServer;

// The demo feed's page grown to at least `size` bytes with more made-up instruments, listed before
// the real ones so that the reader meets the three it looks for last.
std::string quotePageOfSize(std::size_t size)
{
    DemoPriceModel model(20240611);
    model.step();
    const std::vector<DemoQuote> &catalog = model.quotes();
    const QDateTime now = QDateTime::currentDateTime();
    std::deque<DemoInstrument> extras; // stable addresses for the quotes that point at them
    std::vector<DemoQuote> quotes = catalog;
    QByteArray page = renderDemoQuotePage(quotes, now);
    for (std::size_t serial = 0; std::size_t(page.size()) < size;) {
        // A few at a time, so the page ends close above the size asked for.
        std::vector<DemoQuote> more;
        for (int k = 0; k < 5; ++k, ++serial) {
            const DemoQuote &original = catalog[serial % catalog.size()];
            DemoInstrument copy = *original.instrument;
            const QString tag = QStringLiteral("X%1").arg(serial, 4, 10, QLatin1Char('0'));
            copy.symbol = tag + copy.symbol;
            copy.shortSymbol = tag + copy.shortSymbol;
            extras.push_back(copy);
            DemoQuote quote = original;
            quote.instrument = &extras.back();
            more.push_back(quote);
        }
        quotes.insert(quotes.begin(), more.begin(), more.end());
        page = renderDemoQuotePage(quotes, now);
    }
    return page.toStdString();
}

// The counter's picture and the quote page, each from a thread of the server's own, so that
// serving costs the main thread nothing.
std::unique_ptr<ScriptedServer> pageServer(const std::string &page)
{
    auto server = std::make_unique<ScriptedServer>(test::Reply {test::send(test::okReply(page))});
    server->route("/swidget/", {test::send(test::okReply("GIF89a", "image/gif"))});
    return server;
}

// What the main thread spent an event on.
const char *purpose(QObject *receiver, QEvent::Type type, const TZeloraForm &form)
{
    if (type == QEvent::MetaCall && qobject_cast<THTTPThread *>(receiver))
        return "completion (QuoteThreadDone: read page, update board)";
    if (type == QEvent::MetaCall && receiver == form.scene())
        return "input mask (whole scene rendered off-screen, alpha scanned)";
    if (type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose)
        return "repaint";
    if (type == QEvent::Timer)
        return "timers (busy indicator frames)";
    return "other events";
}

// One refresh's figures, request to repainted board.
struct Refresh
{
    std::map<std::string, qint64> spentNs;
    int maskRenders = 0;
    int scenePaints = 0;
    bool completed = false;
    bool repainted = false;
    qint64 requestCpuNs = 0;
    qint64 cpuNs = 0;
    qint64 wallNs = 0;
};

// Hooks the application so that every main-thread event of a refresh lands in `current`.
void watchRefreshes(ProbeApplication &app, TZeloraForm &form, Refresh *&current,
                    QEventLoop *&waiting)
{
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64 cpuNs, int depth) {
        if (!current)
            return;
        if (depth == 0)
            current->spentNs[purpose(receiver, type, form)] += cpuNs;
        if (depth == 0 && type == QEvent::MetaCall && receiver == form.scene())
            ++current->maskRenders;
        if (type != QEvent::Paint || receiver != form.scene())
            return;
        ++current->scenePaints;
        if (current->completed && !current->repainted) {
            current->repainted = true;
            // After the repaint in progress has flushed.
            QTimer::singleShot(0, waiting, &QEventLoop::quit);
        }
    };
    QObject::connect(&form.refreshCycle(), &RefreshCycle::quoteCompleted, [&current] {
        if (current)
            current->completed = true;
    });
}

// "Güncelle" from the menu, then the event loop until the board has been repainted.
Refresh refreshOnce(TZeloraForm &form, Refresh *&current, QEventLoop *&waiting)
{
    Refresh refresh;
    QEventLoop loop;
    current = &refresh;
    waiting = &loop;
    // Generous: a loopback refresh takes milliseconds even on a busy machine.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const qint64 wall0 = monotonicNs();
    const qint64 cpu0 = threadCpuNs();
    form.MenuItem2Click();
    refresh.requestCpuNs = threadCpuNs() - cpu0;
    loop.exec();
    refresh.cpuNs = threadCpuNs() - cpu0;
    refresh.wallNs = monotonicNs() - wall0;
    current = nullptr;
    waiting = nullptr;
    return refresh;
}

struct RefreshSeries
{
    std::vector<double> totalMs, wallMs, requestMs, masks, paints;
    std::map<std::string, std::vector<double>> parts;

    void add(const Refresh &r)
    {
        totalMs.push_back(double(r.cpuNs) / 1e6);
        wallMs.push_back(double(r.wallNs) / 1e6);
        requestMs.push_back(double(r.requestCpuNs) / 1e6);
        masks.push_back(r.maskRenders);
        paints.push_back(r.scenePaints);
        for (const auto &[what, ns] : r.spentNs)
            parts[what].push_back(double(ns) / 1e6);
    }

    void print() const
    {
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
        std::printf("wall time per refresh (loopback, busy machine): median %.1f ms\n",
                    median(wallMs));
    }
};

// Lateness of a 10 ms timer on the main thread over `seconds`.
std::vector<double> timerLateness(int seconds)
{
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
}

} // namespace

int runRefresh(int argc, char **argv, const ProbeOptions &options)
{
    const int runs = int(options.number(QStringLiteral("runs"), 30));
    const auto size = size_t(options.number(QStringLiteral("size"), 300 * 1024));
    ProbeApplication app(argc, argv);
    const std::string page = quotePageOfSize(size);
    const std::unique_ptr<ScriptedServer> server = pageServer(page);
    const std::unique_ptr<TZeloraForm> form = quietForm(server->hostPort());
    form->show();
    runEventLoopFor(1000);

    Refresh *current = nullptr;
    QEventLoop *waiting = nullptr;
    watchRefreshes(app, *form, current, waiting);
    RefreshSeries series;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        const Refresh refresh = refreshOnce(*form, current, waiting);
        const QString status
            = QString::fromStdString(form->board().slot(BoardSlot::StatusText).text);
        if (!refresh.repainted || !status.startsWith(QStringLiteral("Son Güncelleme"))) {
            ++failures;
            std::printf("run %d failed: status \"%s\"\n", run + 1, qPrintable(status));
            continue;
        }
        series.add(refresh);
        runEventLoopFor(100);
    }
    app.afterEvent = nullptr;

    std::printf("page %zu bytes, %d refreshes through the real window and workers, server on "
                "threads of its own\n",
                page.size(), runs);
    series.print();
    std::printf("requests served: %d\n", server->connectionCount());
    if (failures)
        std::printf("FAILED refreshes: %d\n", failures);
    return failures ? 1 : 0;
}

int runSilent(int argc, char **argv, const ProbeOptions &options)
{
    const int seconds = int(options.number(QStringLiteral("seconds"), 3));
    ProbeApplication app(argc, argv);
    ScriptedServer server(test::Reply {test::hold()});
    const std::unique_ptr<TZeloraForm> form = quietForm(server.hostPort());
    form->show();
    runEventLoopFor(500);

    const std::vector<double> idle = timerLateness(seconds);
    form->MenuItem2Click();
    const std::vector<double> silent = timerLateness(seconds);
    std::printf("10 ms timer on the main thread, lateness over %d s: idle window median %.2f ms, "
                "max %.1f ms; while the quote request hangs on a silent server median %.2f ms, "
                "max %.1f ms; connections accepted %d\n",
                seconds, median(idle), maximum(idle), median(silent), maximum(silent),
                server.connectionCount());
    // The held requests end now, so the window need not wait for them as it closes.
    server.release();
    return 0;
}

} // namespace zelora::probe
