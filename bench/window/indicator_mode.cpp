#include "app/zelora_form.h"
#include "bench/window/bare_window.h"
#include "bench/window/figures.h"
#include "bench/window/modes.h"
#include "bench/window/probe_application.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_scene.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace zelora::probe {

namespace {

constexpr int kSettleFrames = 10;

struct Variant
{
    const char *name;
    std::function<void()> setUp;
    bool animates = true;
    std::vector<double> cpuMs = {};
    std::vector<double> frames = {};
};

// Both windows side by side, and the variants that turn the indicator or repaint its region.
struct Bench
{
    std::unique_ptr<TZeloraForm> form = quietForm();
    TD2AniIndicator *indicator
        = qobject_cast<TD2AniIndicator *>(form->object(QStringLiteral("AniIndicator1")));
    QRect region = indicator->geometry().toAlignedRect();
    BareWindow bare;
    QTimer repaint;
    QMetaObject::Connection repaintTarget;
    int frames = 0; // paints of either window's animated region
    std::function<void()> onFrame;

    explicit Bench(ProbeApplication &app)
    {
        bare.move(0, 0);
        form->show();
        bare.show();
        repaint.setTimerType(Qt::PreciseTimer);
        repaint.setInterval(TD2AniIndicator::kFrameMs);
        app.afterEvent = [this](QObject *receiver, QEvent::Type type, qint64, int) {
            if (type != QEvent::Paint || (receiver != form->scene() && !belongsTo(receiver, &bare)))
                return;
            ++frames;
            if (onFrame)
                onFrame();
        };
    }

    void repaintAtFrameRate(QWidget *target, QRect area)
    {
        repaintTarget = QObject::connect(&repaint, &QTimer::timeout, target,
                                         [target, area] { target->update(area); });
        repaint.start();
    }

    void stop()
    {
        repaint.stop();
        QObject::disconnect(repaintTarget);
    }

    std::vector<Variant> variants()
    {
        return {
            {"indicator turning in the window",
             [this] {
                 indicator->setVisible(true);
                 indicator->setEnabled(true);
             }},
            {"same 24x24 region of the window repainted at 30 fps, indicator still",
             [this] {
                 indicator->setVisible(true);
                 indicator->setEnabled(false);
                 repaintAtFrameRate(form->scene(), region);
             }},
            {"24x24 region of the bare window repainted at 30 fps",
             [this] {
                 indicator->setEnabled(false);
                 indicator->setVisible(false);
                 repaintAtFrameRate(&bare, QRect(176, 6, 24, 24));
             }},
            {"nothing animates (indicator stopped and hidden)",
             [this] {
                 indicator->setEnabled(false);
                 indicator->setVisible(false);
             },
             false},
        };
    }

    // Serves events until `count` frames are painted, or for `ms` when nothing animates (or
    // the frames do not come); returns the frames painted.
    int runFrames(int count, int ms)
    {
        QEventLoop loop;
        frames = 0;
        onFrame = [&] {
            if (frames == count)
                loop.quit();
        };
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        onFrame = nullptr;
        return frames;
    }
};

// Callgrind's collection is a toggle. Keeping its state here lets each call name the state it
// wants, so a stray call cannot invert the window and a run cut short by its deadline is not
// collected on into the exit.
class Collection
{
public:
    void set(bool wanted)
    {
        if (wanted == m_on)
            return;
        CALLGRIND_TOGGLE_COLLECT;
        m_on = wanted;
    }

private:
    bool m_on = false;
};

// Under callgrind (--collect-atstart=no): one variant for `counted` frames, collected from the
// end of the tenth frame's paint to the end of the last one's. Both ends sit at the same point of
// a frame, so the window holds whole frame periods (timer, paint, flush to the X server, the idle
// poll) and nothing of the warm-up or the exit. Instructions do not care how busy the machine is.
int countUnderCallgrind(Bench &bench, std::vector<Variant> &variants, size_t chosen, int counted)
{
    if (chosen >= variants.size() - 1) {
        std::fprintf(stderr, "window_probe: --variant takes 0, 1 or 2\n");
        return 64;
    }
    variants[chosen].setUp();
    QEventLoop loop;
    Collection collection;
    bench.frames = 0;
    bench.onFrame = [&] {
        collection.set(bench.frames >= kSettleFrames && bench.frames < kSettleFrames + counted);
        if (bench.frames == kSettleFrames + counted)
            loop.quit();
    };
    // Generous: under callgrind a frame takes a hundred times its time.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    collection.set(false);
    bench.onFrame = nullptr;
    const int painted = bench.frames - kSettleFrames;
    std::printf("%s: %d frames counted\n", variants[chosen].name, painted);
    return painted == counted ? 0 : 1;
}

void printFigures(const std::vector<Variant> &variants, int rounds, int seconds, int target)
{
    std::printf("platform %s; %d rounds, variants rotated; the animated ones run for %d frames "
                "(%d s at 30 fps) each, the still one for %d s; process CPU\n",
                qPrintable(QGuiApplication::platformName()), rounds, target, seconds, seconds);
    for (const Variant &variant : variants) {
        const double frames = median(variant.frames);
        std::printf("  %-72s median %8.1f ms CPU, %5.0f frames, %.3f ms per frame\n", variant.name,
                    median(variant.cpuMs), frames,
                    frames > 0 ? median(variant.cpuMs) / frames : 0.0);
    }
    int missed = 0;
    for (size_t k = 0; k < 3; ++k) {
        for (const double frames : variants[k].frames)
            missed += frames != target;
    }
    if (missed)
        std::printf("NOT like with like: %d of %d animated runs drew other than %d frames; "
                    "compare the costs per frame\n",
                    missed, 3 * rounds, target);
    else
        std::printf("like with like: every animated run drew %d frames\n", target);
    const double turning = median(variants[0].cpuMs);
    std::printf("ratio turning / repaint of the same region in the window: %.2f\n",
                turning / median(variants[1].cpuMs));
    std::printf("ratio turning / repaint of a 24x24 region of the bare window: %.2f\n",
                turning / median(variants[2].cpuMs));
}

} // namespace

int runIndicator(int argc, char **argv, const ProbeOptions &options)
{
    const int seconds = int(options.number(QStringLiteral("seconds"), 5));
    const int rounds = int(options.number(QStringLiteral("rounds"), 5));
    const int counted = int(options.number(QStringLiteral("frames"), 0));
    ProbeApplication app(argc, argv);
    Bench bench(app);
    std::vector<Variant> variants = bench.variants();
    runEventLoopFor(1000); // both windows shown, input mask applied, fonts loaded

    int status = 0;
    if (counted > 0) {
        const size_t chosen = size_t(options.number(QStringLiteral("variant"), 0));
        status = countUnderCallgrind(bench, variants, chosen, counted);
    } else {
        const int target = seconds * 1000 / TD2AniIndicator::kFrameMs;
        for (int round = 0; round < rounds; ++round) {
            for (size_t k = 0; k < variants.size(); ++k) {
                Variant &variant = variants[(k + size_t(round)) % variants.size()];
                variant.setUp();
                runEventLoopFor(300); // settle into the steady state
                const qint64 cpu0 = processCpuNs();
                // Frames that do not come within four times their time make the run short.
                const int frames = variant.animates ? bench.runFrames(target, seconds * 4000)
                                                    : bench.runFrames(-1, seconds * 1000);
                variant.cpuMs.push_back(double(processCpuNs() - cpu0) / 1e6);
                variant.frames.push_back(frames);
                bench.stop();
            }
        }
        printFigures(variants, rounds, seconds, target);
    }
    app.afterEvent = nullptr;
    return status;
}

} // namespace zelora::probe
