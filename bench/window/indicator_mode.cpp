#include "indicator_mode.h"

#include "app/zelora_form.h"
#include "bare_window.h"
#include "probe_application.h"
#include "probe_clock.h"
#include "probe_form.h"
#include "probe_usage.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_scene.h"
#include "scratch_config.h"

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
    repaint.setInterval(zelora::TD2AniIndicator::kFrameMs);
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

} // namespace zelora::probe
