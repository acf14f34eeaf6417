// window_probe: what the quote window costs, each figure beside a bare Qt window measured in the
// same run. Run it without arguments for the list of modes; measure.sh runs them all under Xvfb.
#include "app/termination_signals.h"
#include "app/zelora_form.h"
#include "demo_price_model.h"
#include "demo_quote_page.h"
#include "fetch/http_thread.h"
#include "resources/pictures.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_scene.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

using zelora::TZeloraForm;

// ---------------------------------------------------------------------------------------------
// Clocks and small statistics

qint64 clockNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

qint64 monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}
qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}
qint64 processCpuNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

struct Options
{
    std::map<std::string, std::string> values;

    Options(int argc, char **argv, int first)
    {
        for (int i = first; i + 1 < argc; i += 2)
            values[argv[i]] = argv[i + 1];
    }
    double number(const std::string &name, double fallback) const
    {
        const auto found = values.find(name);
        return found == values.end() ? fallback : std::atof(found->second.c_str());
    }
};

// ---------------------------------------------------------------------------------------------
// The application object: every event delivered on the main thread passes notify, so the probe
// sees when a paint has really finished and what the main thread spent its time on.

class ProbeApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Called after an event returned from its receiver, with the main thread's CPU it took
    // (0 for nested events: their time is inside the outer one) and the nesting depth.
    std::function<void(QObject *, QEvent::Type, qint64 cpuNs, int depth)> afterEvent;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!afterEvent)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type(); // the event may be gone afterwards
        const int depth = depth_++;
        const qint64 before = depth == 0 ? threadCpuNs() : 0;
        const bool result = QApplication::notify(receiver, event);
        const qint64 spent = depth == 0 ? threadCpuNs() - before : 0;
        --depth_;
        afterEvent(receiver, type, spent, depth);
        return result;
    }

private:
    int depth_ = 0;
};

bool belongsTo(QObject *receiver, const QWidget *window)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    return widget && widget->window() == window;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---------------------------------------------------------------------------------------------
// The two windows

// The baseline: a frameless translucent 256 x 180 window with a rounded panel and a dozen texts,
// what any Qt program showing such a board costs.
class BareWindow : public QWidget
{
public:
    BareWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowTitle(QStringLiteral("bare"));
        setFixedSize(256, 180);
        const char *texts[]
            = {"Euro",   "0,0000", "0,0000", "=",      "Dolar",  "0,0000",
               "0,0000", "=",      "Altın",  "0,0000", "0,0000", "Bağlantı kuruluyor..."};
        for (int i = 0; i < 12; ++i) {
            auto *label = new QLabel(QString::fromUtf8(texts[i]), this);
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(i == 11 ? 11 : 17);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
            label->setPalette(palette);
            if (i == 11)
                label->setGeometry(20, 150, 216, 18);
            else
                label->setGeometry(20 + 56 * (i % 4), 50 + 32 * (i / 4), 54, 28);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x30, 0x30, 0x30));
        painter.drawRoundedRect(QRectF(6, 3, 244, 168), 12, 12);
    }
};

// The real window with its refresh held back: no network, nothing but what the test drives.
std::unique_ptr<TZeloraForm> makeQuietForm()
{
    auto form = std::make_unique<TZeloraForm>(zelora::RefreshEndpoints {},
                                              zelora::PositionMemory::Disabled);
    form->refreshCycle().LoaderTimer.stop();
    return form;
}

zelora::RefreshEndpoints endpointsFromEnvironmentOr(const QString &fallback)
{
    const auto host = [&](const char *name) {
        const QByteArray value = qgetenv(name);
        return value.isEmpty() ? fallback : QString::fromLatin1(value);
    };
    return {host("ZELORA_QUOTE_HOST"), host("ZELORA_COUNTER_HOST"), host("ZELORA_SITE_HOST")};
}

// ---------------------------------------------------------------------------------------------
// Child: start to first painted frame. Prints "first_frame_ms", "quote_done" and "peak_rss_kb".

int runFirstFrameChild(int argc, char **argv, const std::string &mode, const Options &options)
{
    const qint64 launched = qint64(options.number("--t0", 0));
    const int stayMs = int(options.number("--stay", 0));
    if (mode == "zelora") {
        // As the real entry does before and around its window.
        QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
        QCoreApplication::setApplicationVersion(QStringLiteral("6.0"));
    }
    ProbeApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<zelora::TerminationSignals> termination;
    bool quoteDone = false;
    if (mode == "zelora") {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelora"));
        QApplication::setWindowIcon(QIcon(QString::fromLatin1(zelora::pictures::AppIcon)));
        auto form = std::make_unique<TZeloraForm>(
            endpointsFromEnvironmentOr(QStringLiteral("127.0.0.1:18080")));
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

// ---------------------------------------------------------------------------------------------
// Launcher: forks and execs itself, so the figure includes loading the libraries.

struct ChildResult
{
    double firstFrameMs = std::nan("");
    double firstFrameCpuMs = std::nan(""); // the child's CPU from fork to its first frame
    bool quoteDone = false;
    double peakRssKb = 0;
    double cpuSeconds = 0;
    int status = -1;
};

ChildResult launchChild(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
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
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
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
    wait4(pid, &status, 0, &usage);

    ChildResult result;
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

// A settings directory of our own, so the user's saved position is neither read nor written.
struct ScratchConfig
{
    std::filesystem::path dir;
    ScratchConfig()
    {
        char pattern[] = "/tmp/window-probe-XXXXXX";
        if (const char *made = mkdtemp(pattern)) {
            dir = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~ScratchConfig()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
};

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

int usage();

// ---------------------------------------------------------------------------------------------
// Busy indicator: CPU of the real window with its indicator turning, against repainting the
// same 24 x 24 region at 30 frames per second, in the real window and in the bare one.

struct FrameCounter
{
    int frames = 0;
};

int runIndicator(int argc, char **argv, const Options &options)
{
    const int seconds = int(options.number("--seconds", 5));
    const int rounds = int(options.number("--rounds", 5));
    ScratchConfig config;
    ProbeApplication app(argc, argv);

    // Nothing but the animation runs: no refresh, no network.
    std::unique_ptr<TZeloraForm> form = makeQuietForm();
    auto *indicator
        = qobject_cast<zelora::TD2AniIndicator *>(form->object(QStringLiteral("AniIndicator1")));
    const QRect region = indicator->geometry().toAlignedRect();
    BareWindow bare;
    bare.move(0, 0);
    form->show();
    bare.show();

    // With --frames, one variant runs for that many frames, counted under callgrind only from
    // the eleventh on (run it with --collect-atstart=no): instructions do not care how busy the
    // machine is.
    const int countedFrames = int(options.number("--frames", 0));
    constexpr int settleFrames = 10;
    int scenePaints = 0, barePaints = 0;
    app.afterEvent = [&](QObject *receiver, QEvent::Type type, qint64, int) {
        if (type != QEvent::Paint)
            return;
        if (receiver == form->scene())
            ++scenePaints;
        else if (belongsTo(receiver, &bare))
            ++barePaints;
        else
            return;
        const int painted = scenePaints + barePaints;
        if (countedFrames > 0
            && (painted == settleFrames || painted == settleFrames + countedFrames))
            CALLGRIND_TOGGLE_COLLECT;
        if (countedFrames > 0 && painted == settleFrames + countedFrames)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };

    QTimer repaint;
    repaint.setTimerType(Qt::PreciseTimer);
    repaint.setInterval(zelora::TD2AniIndicator::frameMs);
    QMetaObject::Connection repaintTarget;

    struct Variant
    {
        const char *name;
        std::function<void()> setUp;
        std::vector<double> cpuMs = {};
        std::vector<double> frames = {};
    };
    std::vector<Variant> variants = {
        {"indicator turning in the window",
         [&] {
             indicator->setVisible(true);
             indicator->setEnabled(true);
         }},
        {"same 24x24 region of the window repainted at 30 fps, indicator still",
         [&] {
             indicator->setVisible(true);
             indicator->setEnabled(false);
             repaintTarget = QObject::connect(&repaint, &QTimer::timeout, form->scene(),
                                              [&] { form->scene()->update(region); });
             repaint.start();
         }},
        {"24x24 region of the bare window repainted at 30 fps",
         [&] {
             indicator->setEnabled(false);
             indicator->setVisible(false);
             repaintTarget = QObject::connect(&repaint, &QTimer::timeout, &bare,
                                              [&] { bare.update(QRect(176, 6, 24, 24)); });
             repaint.start();
         }},
        {"nothing animates (indicator stopped and hidden)",
         [&] {
             indicator->setEnabled(false);
             indicator->setVisible(false);
         }},
    };

    runEventLoopFor(1000); // both windows shown, input mask applied, fonts loaded
    if (countedFrames > 0) {
        const size_t chosen = size_t(options.number("--variant", 0));
        if (chosen >= variants.size() - 1)
            return usage();
        variants[chosen].setUp();
        scenePaints = barePaints = 0;
        ProbeApplication::exec();
        app.afterEvent = nullptr;
        std::printf("%s: %d frames counted\n", variants[chosen].name, countedFrames);
        return 0;
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < variants.size(); ++k) {
            Variant &variant = variants[(k + size_t(round)) % variants.size()];
            variant.setUp();
            runEventLoopFor(300); // settle into the steady state
            scenePaints = barePaints = 0;
            const qint64 cpu0 = processCpuNs();
            runEventLoopFor(seconds * 1000);
            variant.cpuMs.push_back(double(processCpuNs() - cpu0) / 1e6);
            variant.frames.push_back(scenePaints + barePaints);
            repaint.stop();
            QObject::disconnect(repaintTarget);
        }
    }

    std::printf("platform %s; %d rounds of %d s each, variants rotated; process CPU\n",
                qPrintable(QGuiApplication::platformName()), rounds, seconds);
    for (const Variant &variant : variants) {
        const double frames = median(variant.frames);
        std::printf("  %-72s median %8.1f ms CPU, %5.0f frames, %.3f ms per frame\n", variant.name,
                    median(variant.cpuMs), frames,
                    frames > 0 ? median(variant.cpuMs) / frames : 0.0);
    }
    const double turning = median(variants[0].cpuMs);
    std::printf("ratio turning / repaint of the same region in the window: %.2f\n",
                turning / median(variants[1].cpuMs));
    std::printf("ratio turning / repaint of a 24x24 region of the bare window: %.2f\n",
                turning / median(variants[2].cpuMs));
    app.afterEvent = nullptr;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// A loopback HTTP/1.0 server on a thread of its own that answers every request with fixed bytes
// (or not at all), so that serving costs the main thread nothing.

class FixedServer
{
public:
    // silent: accept and read, never answer (until stopped).
    FixedServer(QByteArray page, bool silent)
        : page_(std::move(page))
        , silent_(silent)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FixedServer()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    quint16 port() const { return port_; }
    int requests() const { return requests_; }

private:
    void serve()
    {
        std::vector<int> held;
        while (!stop_) {
            pollfd waiting {listener_, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            ++requests_;
            if (silent_) {
                held.push_back(connection);
                continue;
            }
            answer(connection);
            close(connection);
        }
        for (const int connection : held)
            close(connection);
    }

    void answer(int connection)
    {
        std::string request;
        char buffer[4096];
        for (int rounds = 0; request.find("\r\n\r\n") == std::string::npos && rounds < 100;
             ++rounds) {
            pollfd readable {connection, POLLIN, 0};
            if (poll(&readable, 1, 2000) <= 0)
                return;
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
        const bool counter = request.find(".gif") != std::string::npos;
        const QByteArray body = counter ? QByteArray("GIF89a", 6) : page_;
        const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: "
            + QByteArray(counter ? "image/gif" : "text/html; charset=utf-8")
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        const QByteArray reply = head + body;
        for (qsizetype sent = 0; sent < reply.size();) {
            const ssize_t n = send(connection, reply.constData() + sent,
                                   size_t(reply.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }

    QByteArray page_;
    bool silent_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_ {false};
    std::atomic<int> requests_ {0};
    std::thread thread_;
};

// The demo feed's page grown to at least `size` bytes with more made-up instruments, listed
// before the real ones so that the reader meets the three it looks for last.
QByteArray quotePageOfSize(qsizetype size)
{
    zelora::DemoPriceModel model(20240611);
    model.step();
    const std::vector<zelora::DemoQuote> &catalog = model.quotes();
    const QDateTime now = QDateTime::currentDateTime();
    std::deque<zelora::DemoInstrument> extras;
    std::vector<zelora::DemoQuote> quotes = catalog;
    QByteArray page = zelora::renderDemoQuotePage(quotes, now);
    for (size_t serial = 0; page.size() < size;) {
        // A few at a time, so the page ends close above the size asked for.
        std::vector<zelora::DemoQuote> more;
        for (int k = 0; k < 5; ++k, ++serial) {
            const zelora::DemoQuote &original = catalog[serial % catalog.size()];
            zelora::DemoInstrument copy = *original.instrument;
            const QString tag = QStringLiteral("X%1").arg(serial, 4, 10, QLatin1Char('0'));
            copy.symbol = tag + copy.symbol;
            copy.shortSymbol = tag + copy.shortSymbol;
            extras.push_back(copy);
            zelora::DemoQuote quote = original;
            quote.instrument = &extras.back();
            more.push_back(quote);
        }
        quotes.insert(quotes.begin(), more.begin(), more.end());
        page = zelora::renderDemoQuotePage(quotes, now);
    }
    return page;
}

// ---------------------------------------------------------------------------------------------
// A whole refresh, request to repainted board, as the main thread pays for it.

int runRefresh(int argc, char **argv, const Options &options)
{
    const int runs = int(options.number("--runs", 30));
    const qsizetype size = qsizetype(options.number("--size", 300 * 1024));
    ScratchConfig config;
    ProbeApplication app(argc, argv);

    const QByteArray page = quotePageOfSize(size);
    FixedServer server(page, false);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    TZeloraForm form(zelora::RefreshEndpoints {host, host, host}, zelora::PositionMemory::Disabled);
    form.refreshCycle().LoaderTimer.stop();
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

// While a server accepts and never answers, the main thread keeps serving its event loop: the
// worst lateness of a 10 ms timer over a few seconds.
int runSilent(int argc, char **argv, const Options &options)
{
    const int seconds = int(options.number("--seconds", 3));
    ScratchConfig config;
    ProbeApplication app(argc, argv);
    FixedServer server(QByteArray(), true);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    TZeloraForm form(zelora::RefreshEndpoints {host, host, host}, zelora::PositionMemory::Disabled);
    form.refreshCycle().LoaderTimer.stop();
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

// ---------------------------------------------------------------------------------------------
// Idle: the real binary and the bare window side by side, CPU read from /proc while nothing
// animates, and over a window of the same length that holds one periodic refresh.

struct ProcSample
{
    double processCpuSeconds = 0; // all threads, also those that have ended
    double mainThreadCpuMs = 0;
    long mainThreadSwitches = 0; // each one a wake-up of the main thread
};

std::string readFile(const std::string &path)
{
    std::string text;
    if (std::FILE *file = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

ProcSample sampleProcess(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    ProcSample sample;
    const std::string stat = readFile(base + "/stat");
    // Fields after the command name, which may hold blanks: state is field 3, utime 14, stime 15.
    if (const size_t close = stat.rfind(')'); close != std::string::npos) {
        unsigned long long utime = 0, stime = 0;
        std::sscanf(stat.c_str() + close + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime);
        sample.processCpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    sample.mainThreadCpuMs = std::atof(readFile(base + "/schedstat").c_str()) / 1e6;
    const std::string status = readFile(base + "/status");
    for (const char *key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
        if (const size_t at = status.find(key); at != std::string::npos)
            sample.mainThreadSwitches += std::atol(status.c_str() + at + std::strlen(key));
    }
    return sample;
}

pid_t spawn(const std::vector<std::string> &args)
{
    const pid_t pid = fork();
    if (pid == 0) {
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

void sleepUntil(qint64 startNs, double seconds)
{
    const qint64 until = startNs + qint64(seconds * 1e9);
    for (qint64 now; (now = monotonicNs()) < until;)
        usleep(useconds_t(std::min<qint64>((until - now) / 1000, 500000)));
}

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

int usage()
{
    std::fprintf(
        stderr,
        "usage: window_probe first-frame [--runs N] [--stay MS]\n"
        "       window_probe indicator [--seconds S] [--rounds R]\n"
        "       window_probe indicator --frames N --variant 0|1|2   (under callgrind)\n"
        "       window_probe refresh [--runs N] [--size BYTES]\n"
        "       window_probe silent [--seconds S]\n"
        "       window_probe idle ZELORA_BINARY [--settle S] [--idle-end S] [--seconds S]\n"
        "       window_probe idle-bare [--stay MS]   (a bare window that stays)\n"
        "       window_probe child bare|zelora [--stay MS] [--t0 NS]\n");
    return 64;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    if (mode == "child" && argc >= 3)
        return runFirstFrameChild(argc, argv, argv[2], Options(argc, argv, 3));
    if (mode == "idle-bare")
        return runFirstFrameChild(argc, argv, "bare", Options(argc, argv, 2));
    if (mode == "first-frame")
        return runFirstFrame(Options(argc, argv, 2));
    if (mode == "indicator")
        return runIndicator(argc, argv, Options(argc, argv, 2));
    if (mode == "refresh")
        return runRefresh(argc, argv, Options(argc, argv, 2));
    if (mode == "idle" && argc >= 3)
        return runIdle(Options(argc, argv, 3), argv[2]);
    if (mode == "silent")
        return runSilent(argc, argv, Options(argc, argv, 2));
    return usage();
}
