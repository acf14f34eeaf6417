#include "tests/scene/scene_fixture.h"

#include "scene/td2_ani_indicator.h"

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
    w.show();

    const QImage before = w.scene->renderImage(4.0);
    const int head = darkestSpoke(before);
    EXPECT_LT(qGray(spokeMiddle(before, head)), 30);
    // Behind the head (counter-clockwise) the spokes lighten step by step; ahead it is grey.
    for (int behind = 1; behind < 11; ++behind) {
        EXPECT_LT(qGray(spokeMiddle(before, (head - behind + 12) % 12)),
                  qGray(spokeMiddle(before, (head - behind - 1 + 12) % 12)))
            << "behind " << behind;
    }

    // A quarter turn takes 208 ms; the head must have moved forward, clockwise.
    QTest::qWait(TD2AniIndicator::kRevolutionMs / 4);
    const int step = (darkestSpoke(w.scene->renderImage(4.0)) - head + 12) % 12;
    EXPECT_GE(step, 2);
    EXPECT_LE(step, 6);
}

TEST(AniIndicator, RepaintsOnlyItsOwnRectangleAboutEvery33Ms)
{
    SceneWindow w(QSize(256, 180));
    auto *indicator = new TD2AniIndicator(w.scene->root());
    indicator->setGeometry({176, 6, 24, 24});
    w.show();
    test::PaintRecorder recorder(w.scene);
    QTest::qWait(500);

    EXPECT_GE(recorder.regions.size(), 8); // 15 expected; a loaded machine may drop a few
    EXPECT_LE(recorder.regions.size(), 17);
    EXPECT_TRUE(QRect(175, 5, 26, 26).contains(recorder.united().boundingRect()));
    // Turning changes colours only, never the painted alpha: the input mask is left alone.
    EXPECT_EQ(recorder.queuedCalls, 0);

    // Hiding it does change the alpha, and the mask follows once.
    indicator->setVisible(false);
    QTest::qWait(50);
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
    QTest::qWait(30);
    test::PaintRecorder recorder(w.scene);
    QTest::qWait(200);
    EXPECT_TRUE(recorder.regions.isEmpty());
}

} // namespace
} // namespace zelora
