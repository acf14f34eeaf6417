#include "tests/scene/scene_fixture.h"

#include "scene/td2_ani_indicator.h"

#include <QElapsedTimer>
#include <QtMath>

namespace zelora {
namespace {

using test::SceneWindow;

// Colour in the middle of spoke i of a 24 x 24 indicator at (0,0), rendered at 4x for precision.
QRgb spokeMiddle(const QImage &frame, int i)
{
    const qreal r0 = 12, outer = r0 - r0 / 3.7, middle = 0.75 * outer;
    const qreal angle = qDegreesToRadians(30.0 * i);
    const QPointF p(12 + middle * qSin(angle), 12 - middle * qCos(angle));
    return frame.pixel((p * frame.devicePixelRatio()).toPoint());
}

int darkestSpoke(const QImage &frame)
{
    int best = 0;
    for (int i = 1; i < 12; ++i) {
        if (qGray(spokeMiddle(frame, i)) < qGray(spokeMiddle(frame, best)))
            best = i;
    }
    return best;
}

TEST(AniIndicator, SpokeGeometryAndColourWhenDisabled)
{
    SceneWindow w;
    auto *indicator = new TD2AniIndicator(w.scene->root());
    indicator->setGeometry({0, 0, 24, 24});
    indicator->setEnabled(false);
    const QImage frame = w.scene->renderImage(4.0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(spokeMiddle(frame, i), 0xFFBABABA) << "spoke " << i;

    // Spokes run from half the outer radius (4.38) to the outer radius (8.76): nothing at the
    // centre, nothing past the outer end, and the stroke is r0 / 7.4 = 1.62 wide.
    const auto alphaAt
        = [&](qreal x, qreal y) { return qAlpha(frame.pixel(qRound(x * 4), qRound(y * 4))); };
    EXPECT_EQ(alphaAt(12, 12), 0);
    EXPECT_EQ(alphaAt(12, 12 - 4.0), 0);
    EXPECT_EQ(alphaAt(12, 12 - 4.8), 255);
    EXPECT_EQ(alphaAt(12, 12 - 8.5), 255);
    EXPECT_EQ(alphaAt(12, 12 - 9.3), 0);
    EXPECT_EQ(alphaAt(12 + 0.6, 12 - 6.5), 255);
    EXPECT_EQ(alphaAt(12 + 1.0, 12 - 6.5), 0);
}

TEST(AniIndicator, BlackHeadRunsClockwiseWithAFadingTail)
{
    SceneWindow w;
    auto *indicator = new TD2AniIndicator(w.scene->root());
    indicator->setGeometry({0, 0, 24, 24});
    qint64 now = 5000;
    indicator->setClock([&now] { return now; });

    // Just past each twelfth of a turn the head stands on the next spoke, clockwise, and round.
    for (int step = 0; step <= 14; ++step) {
        SCOPED_TRACE(step);
        now = 5000 + (step * TD2AniIndicator::kRevolutionMs + 11) / 12;
        const QImage frame = w.scene->renderImage(4.0);
        const int head = darkestSpoke(frame);
        EXPECT_EQ(head, step % 12);
        EXPECT_LT(qGray(spokeMiddle(frame, head)), 30);
        // Behind the head (counter-clockwise) the spokes lighten step by step; ahead it is grey.
        for (int behind = 1; behind < 11; ++behind) {
            EXPECT_LT(qGray(spokeMiddle(frame, (head - behind + 12) % 12)),
                      qGray(spokeMiddle(frame, (head - behind - 1 + 12) % 12)))
                << "behind " << behind;
        }
    }

    // Enabled again, it starts over at twelve o'clock.
    indicator->setEnabled(false);
    now += TD2AniIndicator::kRevolutionMs / 2;
    indicator->setEnabled(true);
    EXPECT_EQ(darkestSpoke(w.scene->renderImage(4.0)), 0);
}

TEST(AniIndicator, RepaintsOnlyItsOwnRectangleAtMostEvery33Ms)
{
    SceneWindow w(QSize(256, 180));
    auto *indicator = new TD2AniIndicator(w.scene->root());
    indicator->setGeometry({176, 6, 24, 24});
    w.show();
    test::PaintRecorder recorder(w.scene);
    QElapsedTimer elapsed;
    elapsed.start();

    // Frames keep coming, however busy the machine (eight take a quarter second when idle) ...
    QTRY_VERIFY_WITH_TIMEOUT(recorder.regions.size() >= 8, 30000);
    // ... but never faster than one a frame time (one more for a paint under way at the start).
    EXPECT_LE(recorder.regions.size(), elapsed.elapsed() / TD2AniIndicator::kFrameMs + 2);
    EXPECT_TRUE(QRect(175, 5, 26, 26).contains(recorder.united().boundingRect()));
    // Turning changes colours only, never the painted alpha: the input mask is left alone.
    EXPECT_EQ(recorder.queuedCalls, 0);

    // Hiding it does change the alpha, and the mask follows once.
    indicator->setVisible(false);
    QTRY_COMPARE(recorder.queuedCalls, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.queuedCalls, 1);
}

TEST(AniIndicator, TimerRunsOnlyWhileEnabledAndOnScreen)
{
    SceneWindow w;
    auto *parent = new TD2Background(w.scene->root());
    auto *indicator = new TD2AniIndicator(parent);
    indicator->setGeometry({10, 10, 24, 24});
    EXPECT_FALSE(indicator->isAnimating()); // window not shown yet
    w.show();
    EXPECT_TRUE(indicator->isAnimating());

    const struct
    {
        const char *name;
        std::function<void()> off, on;
    } cases[] = {
        {"disabled", [&] { indicator->setEnabled(false); }, [&] { indicator->setEnabled(true); }},
        {"invisible", [&] { indicator->setVisible(false); }, [&] { indicator->setVisible(true); }},
        {"parent invisible", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
        {"window hidden", [&] { w.window->hide(); }, [&] { w.show(); }},
        {"window minimized", [&] { w.window->showMinimized(); }, [&] { w.window->showNormal(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.off();
        QCoreApplication::processEvents();
        EXPECT_FALSE(indicator->isAnimating());
        c.on();
        QCoreApplication::processEvents();
        EXPECT_TRUE(indicator->isAnimating());
    }
}

TEST(AniIndicator, DisabledIndicatorPaintsNothingMore)
{
    SceneWindow w;
    auto *indicator = new TD2AniIndicator(w.scene->root());
    indicator->setGeometry({10, 10, 24, 24});
    w.show();
    indicator->setEnabled(false);
    QCoreApplication::processEvents(); // its last picture, the grey one
    test::PaintRecorder recorder(w.scene);
    QTest::qWait(200);
    EXPECT_TRUE(recorder.regions.isEmpty());
}

} // namespace
} // namespace zelora
