// Prints the CPU time of a turning busy indicator next to a plain repaint of the same 24 x 24
// region at 30 frames per second, on the main window's geometry, both in the same run.
#include "scene/td2_ani_indicator.h"
#include "scene/td2_scene.h"
#include "scene/td2_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Board
{
    QWidget window {nullptr, Qt::FramelessWindowHint};
    zelora::TD2Scene *scene = nullptr;
    zelora::TD2AniIndicator *indicator = nullptr;

    Board()
    {
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.resize(256, 180);
        scene = new zelora::TD2Scene(&window);
        scene->resize(256, 180);
        scene->setTransparency(true);
        auto *panel = new zelora::TD2Background(scene->root());
        panel->setGeometry({6, 3, 244, 168});
        panel->setFill(QColor(0x30, 0x30, 0x30));
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                auto *text = new zelora::TD2Text(scene->root());
                text->setGeometry({56.0 + 83 * col, 48.0 + 33 * row, 80, 30});
                text->setFontPixelSize(21);
                text->setFillColor(0xFFEEEEEE);
                text->setText(QStringLiteral("38,1234"));
            }
        }
        indicator = new zelora::TD2AniIndicator(scene->root());
        indicator->setGeometry({176, 6, 24, 24});
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "window not exposed\n");
    }
};

// QTest::qWait polls, which would cost CPU of its own; a plain event loop sleeps until needed.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time the process spends while the event loop runs for the given seconds.
double cpuWhileRunning(int seconds)
{
    runEventLoop(200); // let the first frames and the input mask settle
    const double start = cpuSeconds();
    runEventLoop(seconds * 1000);
    return cpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    double reference = 0, turning = 0, still = 0;
    {
        Board board;
        board.indicator->setEnabled(false);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, board.scene,
                         [&] { board.scene->update(QRect(176, 6, 24, 24)); });
        timer.start(zelora::TD2AniIndicator::kFrameMs);
        reference = cpuWhileRunning(seconds);
    }
    {
        Board board;
        turning = cpuWhileRunning(seconds);
    }
    {
        Board board;
        board.indicator->setEnabled(false);
        still = cpuWhileRunning(seconds);
    }
    std::printf("platform %s, %d s each\n", qPrintable(QGuiApplication::platformName()), seconds);
    std::printf("reference: 24x24 repaint at 30 fps  %.3f s CPU\n", reference);
    std::printf("turning indicator                  %.3f s CPU  (ratio %.2f)\n", turning,
                reference > 0 ? turning / reference : 0.0);
    std::printf("stopped indicator, nothing moves   %.3f s CPU\n", still);
    return 0;
}
