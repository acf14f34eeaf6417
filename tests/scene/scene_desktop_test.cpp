// What the scene does for the desktop around it: the window's mask with and without a
// compositor, and the end of a drag that moved the window.
#include "tests/scene/scene_fixture.h"

#include "scene/alpha_region.h"

#include <QSignalSpy>
#include <QWindow>

namespace zelora {
namespace {

using test::SceneWindow;
using test::sendMouse;

TD2Background *box(TD2Object *parent, QRectF rect, QColor color)
{
    auto *object = new TD2Background(parent);
    object->setGeometry(rect);
    object->setFill(color);
    return object;
}

// A body at 95 % opacity, like the board's background, with a soft shadow beside it.
TEST(SceneCompositing, WithoutACompositorOnlyTheNearlyOpaqueBodyIsShown)
{
    SceneWindow w;
    box(w.scene->root(), {10, 10, 40, 30}, QColor(48, 48, 48, 242));
    box(w.scene->root(), {50, 10, 6, 30}, QColor(0, 0, 0, 70)); // the shadow
    box(w.scene->root(), {10, 40, 40, 1}, QColor(0, 0, 0, 229)); // just below the bound
    box(w.scene->root(), {10, 41, 40, 1}, QColor(0, 0, 0, 230)); // at the bound
    w.show();
    const QRegion everything = QRegion(10, 10, 46, 30) + QRegion(10, 40, 40, 2);
    const QRegion body = QRegion(10, 10, 40, 30) + QRegion(10, 41, 40, 1);
    QTest::qWait(20);
    EXPECT_EQ(w.scene->inputMask(), everything);

    const struct
    {
        const char *name;
        Compositing compositing;
        QRegion mask;
    } steps[] = {
        {"compositor stops", Compositing::Absent, body},
        {"compositor starts", Compositing::Present, everything},
        {"stops again", Compositing::Absent, body},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        w.scene->setCompositing(step.compositing);
        QTest::qWait(20);
        EXPECT_EQ(w.scene->inputMask(), step.mask);
        EXPECT_EQ(w.window->windowHandle()->mask(), step.mask);
    }

    // A change of one object keeps the bound: the partial update equals a full one.
    auto *later = box(w.scene->root(), {70, 50, 20, 20}, QColor(0, 0, 0, 100));
    QTest::qWait(20);
    EXPECT_EQ(w.scene->inputMask(), body);
    later->setFill(Qt::black);
    QTest::qWait(20);
    EXPECT_EQ(w.scene->inputMask(), body + QRegion(70, 50, 20, 20));
    EXPECT_EQ(w.scene->inputMask(), alphaRegion(w.scene->renderImage(1.0), TD2Scene::kOpaqueAlpha));
}

TEST(SceneDrag, ReportsTheEndOfADragThatMovedTheWindow)
{
    SceneWindow w(QSize(120, 80));
    box(w.scene->root(), {0, 0, 120, 80}, Qt::black);
    w.show();
    QSignalSpy dragged(w.scene, &TD2Scene::windowDragged);
    const QPoint at(30, 30);

    const struct
    {
        const char *name;
        QList<QPoint> moves; // pointer steps on the screen, relative to the press
        int reports;
    } cases[] = {
        {"press and release in place", {}, 0},
        {"moved and brought back", {{40, 0}, {0, 0}}, 0},
        {"moved in several steps", {{5, 5}, {40, -10}, {-20, 30}}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dragged.clear();
        w.window->move(100, 100);
        const QPoint start = w.scene->mapToGlobal(at);
        sendMouse(w.scene, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, start);
        for (const QPoint step : c.moves) {
            sendMouse(w.scene, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, start + step);
            EXPECT_EQ(dragged.count(), 0) << "reported during the drag";
        }
        const QPoint end = start + (c.moves.isEmpty() ? QPoint() : c.moves.constLast());
        sendMouse(w.scene, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, end);
        EXPECT_EQ(dragged.count(), c.reports);
    }
}

} // namespace
} // namespace zelora
