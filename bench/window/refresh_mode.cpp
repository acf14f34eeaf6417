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
#include <utility>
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

bool isRepaint(QEvent::Type type)
{
    return type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose;
}

// What the main thread spent an event on. Known receivers are told apart by address only: an event
// may have deleted its receiver by the time it is counted.
const char *purpose(const QObject *receiver, QEvent::Type type, TZeloraForm &form)
{
    if (type == QEvent::MetaCall && receiver == form.refreshCycle().quoteWorker())
        return "completion (QuoteThreadDone: read page, update board)";
    if (type == QEvent::MetaCall && receiver == form.scene())
        return "input mask (whole scene rendered off-screen, alpha scanned)";
    if (isRepaint(type))
        return "repaint";
    if (type == QEvent::Timer)
        return "timers (busy indicator frames)";
    return "other events";
}

// One refresh's figures, request to repainted board.
struct Refresh
{
    std::map<std::string, qint64> spentNs;
    const THTTPThread *worker = nullptr; // the quote request this refresh started
    int completions = 0; // of that request, on the main thread
    int maskRenders = 0;
    int scenePaints = 0;
    bool completed = false;
    bool paintPending = false; // a scene paint inside the outermost event now returning
    bool repainted = false;
    int strays = 0; // work of its kind after its window had closed
    qint64 requestCpuNs = 0;
    qint64 cpuNs = 0;
    qint64 wallNs = 0;

    // Its request, that request's one completion, the mask renders and the repaint after it, and
    // nothing of it left for after the window.
    bool whole() const { return worker && completions == 1 && completed && repainted && !strays; }
};

// Where the main thread's events go: into the refresh under way or, between refreshes, against the
// one before as work its window missed.
struct RefreshWatch
{
    Refresh *current = nullptr;
    Refresh *previous = nullptr;
    QEventLoop *waiting = nullptr;
};

// Work of a refresh's kind: the quote completion, a mask render or a paint of the scene.
bool isRefreshWork(const QObject *receiver, QEvent::Type type, TZeloraForm &form)
{
    if (type == QEvent::MetaCall)
        return receiver == form.refreshCycle().quoteWorker() || receiver == form.scene();
    return type == QEvent::Paint && receiver == form.scene();
}

// A paint of the scene after the completion is the board's repaint once the outermost event it
// came in returns, and only if that was a repaint: the mask render paints the scene off-screen.
void followRepaint(Refresh &refresh, QEventLoop *waiting, const QObject *receiver,
                   QEvent::Type type, int depth, const TZeloraForm &form)
{
    if (type == QEvent::Paint && receiver == form.scene()) {
        ++refresh.scenePaints;
        refresh.paintPending = refresh.completed;
    }
    if (depth != 0 || !std::exchange(refresh.paintPending, false))
        return;
    if (!isRepaint(type) || refresh.repainted)
        return;
    refresh.repainted = true;
    // After the repaint in progress has flushed.
    QTimer::singleShot(0, waiting, &QEventLoop::quit);
}

// Hooks the application so that every main-thread event of a refresh lands in `watch.current`.
void watchRefreshes(ProbeApplication &app, TZeloraForm &form, RefreshWatch &watch)
{
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64 cpuNs, int depth) {
        if (!watch.current) {
            if (watch.previous && isRefreshWork(receiver, type, form))
                ++watch.previous->strays;
            return;
        }
        Refresh &refresh = *watch.current;
        if (depth == 0)
            refresh.spentNs[purpose(receiver, type, form)] += cpuNs;
        if (depth == 0 && type == QEvent::MetaCall && receiver == refresh.worker)
            ++refresh.completions;
        if (depth == 0 && type == QEvent::MetaCall && receiver == form.scene())
            ++refresh.maskRenders;
        followRepaint(refresh, watch.waiting, receiver, type, depth, form);
    };
    QObject::connect(&form.refreshCycle(), &RefreshCycle::quoteCompleted, [&watch] {
        if (watch.current)
            watch.current->completed = true;
        else if (watch.previous)
            ++watch.previous->strays;
    });
}

// "Güncelle" from the menu, then the event loop until the board has been repainted.
void refreshOnce(TZeloraForm &form, Refresh &refresh, RefreshWatch &watch)
{
    QEventLoop loop;
    watch.current = &refresh;
    watch.waiting = &loop;
    // Generous: a loopback refresh takes milliseconds even on a busy machine.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const qint64 wall0 = monotonicNs();
    const qint64 cpu0 = threadCpuNs();
    // An earlier quote request still running would leave this refresh without one of its own.
    const THTTPThread *earlier = form.refreshCycle().quoteWorker();
    const bool requests = !earlier || earlier->isTerminated();
    form.MenuItem2Click();
    refresh.requestCpuNs = threadCpuNs() - cpu0;
    // The new worker may have the address of the one it replaced; it is the only one now.
    if (requests)
        refresh.worker = form.refreshCycle().quoteWorker();
    loop.exec();
    refresh.cpuNs = threadCpuNs() - cpu0;
    refresh.wallNs = monotonicNs() - wall0;
    watch.current = nullptr;
    watch.waiting = nullptr;
    watch.previous = &refresh;
}

// Whether each refresh's window held that refresh whole, and what fell outside where not.
void printWhole(const std::deque<Refresh> &refreshes)
{
    int partial = 0, noCompletion = 0, unpainted = 0, after = 0;
    for (const Refresh &r : refreshes) {
        partial += !r.whole();
        noCompletion += !r.worker || r.completions != 1 || !r.completed;
        unpainted += !r.repainted;
        after += r.strays > 0;
    }
    if (!partial) {
        std::printf("whole: each of the %zu windows held its own request, that request's one "
                    "completion, the mask renders and the repaint after it, and none of it came "
                    "later\n",
                    refreshes.size());
        return;
    }
    std::printf(
        "NOT whole: %d of %zu refreshes (%d without their own one completion on the main "
        "thread, %d not repainted after it, %d with work after their window); the rows above "
        "are not one whole refresh each\n",
        partial, refreshes.size(), noCompletion, unpainted, after);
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

    RefreshWatch watch;
    watchRefreshes(app, *form, watch);
    std::deque<Refresh> refreshes; // stable addresses: later work is counted against its refresh
    RefreshSeries series;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        Refresh &refresh = refreshes.emplace_back();
        refreshOnce(*form, refresh, watch);
        // What is left of this refresh runs here, outside every window, and counts against it.
        runEventLoopFor(100);
        const QString status
            = QString::fromStdString(form->board().slot(BoardSlot::StatusText).text);
        if (!refresh.repainted || !status.startsWith(QStringLiteral("Son Güncelleme"))) {
            ++failures;
            std::printf("run %d failed: status \"%s\"\n", run + 1, qPrintable(status));
            continue;
        }
        series.add(refresh);
    }
    app.afterEvent = nullptr;

    std::printf("page %zu bytes, %d refreshes through the real window and workers, server on "
                "threads of its own\n",
                page.size(), runs);
    series.print();
    printWhole(refreshes);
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
