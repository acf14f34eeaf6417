// What the scene does for the desktop around it: the window's mask with and without a
// compositor, what a drag on the ground asks of the window, and the end of a drag that moved it.
#include "tests/scene/scene_fixture.h"

#include "scene/alpha_region.h"
#include "scene/td2_bitmap_button.h"

#include <QSignalSpy>
#include <QWindow>

namespace zelora {
namespace {

using test::filledBox;
using test::SceneWindow;
using test::sendMouse;

// A body at 95 % opacity, like the board's background, with a soft shadow beside it.
TEST(SceneCompositing, WithoutACompositorOnlyTheNearlyOpaqueBodyIsShown)
{
    SceneWindow w;
    filledBox(w.scene->root(), {10, 10, 40, 30}, QColor(48, 48, 48, 242));
    filledBox(w.scene->root(), {50, 10, 6, 30}, QColor(0, 0, 0, 70)); // the shadow
    filledBox(w.scene->root(), {10, 40, 40, 1}, QColor(0, 0, 0, 229)); // just below the bound
    filledBox(w.scene->root(), {10, 41, 40, 1}, QColor(0, 0, 0, 230)); // at the bound
    w.show();
    const QRegion everything = QRegion(10, 10, 46, 30) + QRegion(10, 40, 40, 2);
    const QRegion body = QRegion(10, 10, 40, 30) + QRegion(10, 41, 40, 1);
    QTRY_COMPARE(w.scene->inputMask(), everything);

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
        QTRY_COMPARE(w.scene->inputMask(), step.mask);
        EXPECT_EQ(w.window->windowHandle()->mask(), step.mask);
    }

    // A change of one object keeps the bound: the partial update equals a full one.
    auto *later = filledBox(w.scene->root(), {70, 50, 20, 20}, QColor(0, 0, 0, 100));
    QTest::qWait(20);
    EXPECT_EQ(w.scene->inputMask(), body);
    later->setFill(Qt::black);
    QTRY_COMPARE(w.scene->inputMask(), body + QRegion(70, 50, 20, 20));
    EXPECT_EQ(w.scene->inputMask(), alphaRegion(w.scene->renderImage(1.0), TD2Scene::kOpaqueAlpha));
}

TEST(SceneDrag, ReportsTheEndOfADragThatMovedTheWindow)
{
    SceneWindow w(QSize(120, 80));
    filledBox(w.scene->root(), {0, 0, 120, 80}, Qt::black);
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

// Notes what the scene asks of the window; follows: whether the scene is to follow the drag itself
// (false: the desktop moves the window from the press on).
class RecordingMover : public WindowMover
{
public:
    RecordingMover(bool follows, QStringList &log)
        : m_follows(follows)
        , m_log(log)
    { }
    bool startWindowMove() override
    {
        m_log.append(QStringLiteral("start"));
        return m_follows;
    }
    void moveWindowBy(QPoint offset) override
    {
        m_log.append(QStringLiteral("by %1,%2").arg(offset.x()).arg(offset.y()));
    }
    bool finishWindowMove() override
    {
        m_log.append(QStringLiteral("finish"));
        return true;
    }

private:
    bool m_follows;
    QStringList &m_log;
};

TEST(SceneDrag, AsksTheWindowToMoveAndLeavesADragTheDesktopTookOver)
{
    SceneWindow w(QSize(120, 80));
    filledBox(w.scene->root(), {0, 0, 120, 80}, Qt::black);
    auto *button = new TD2BitmapButton(w.scene->root());
    button->setGeometry({90, 10, 20, 20});
    w.show();
    QSignalSpy dragged(w.scene, &TD2Scene::windowDragged);
    QSignalSpy clicked(button, &TD2BitmapButton::clicked);
    const QPoint at(30, 30);
    const QPoint start = w.scene->mapToGlobal(at);
    const QPoint onButton(100, 20);
    const auto drag = [&] {
        sendMouse(w.scene, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, start);
        sendMouse(w.scene, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton,
                  start + QPoint(5, 5));
        sendMouse(w.scene, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton,
                  start + QPoint(40, -10));
    };
    const auto release = [&] {
        sendMouse(w.scene, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                  start + QPoint(40, -10));
    };
    const auto clickButton = [&] {
        const QPoint global = w.scene->mapToGlobal(onButton);
        sendMouse(w.scene, QEvent::MouseButtonPress, onButton, Qt::LeftButton, Qt::LeftButton,
                  global);
        sendMouse(w.scene, QEvent::MouseButtonRelease, onButton, Qt::LeftButton, Qt::NoButton,
                  global);
    };

    QStringList log;
    w.scene->setWindowMover(std::make_unique<RecordingMover>(true, log));
    drag();
    clickButton(); // one button at a time: the drag holds the pointer
    release();
    EXPECT_EQ(log, QStringList({"start", "by 5,5", "by 40,-10", "finish"}));
    EXPECT_EQ(dragged.count(), 1);
    EXPECT_EQ(clicked.count(), 0);

    // The desktop moves the window and may keep the release: the next press is the scene's again.
    log.clear();
    w.scene->setWindowMover(std::make_unique<RecordingMover>(false, log));
    drag();
    clickButton();
    EXPECT_EQ(log, QStringList({"start"}));
    EXPECT_EQ(clicked.count(), 1);
    release();
    EXPECT_EQ(dragged.count(), 1);

    // Without a mover, a press on the ground moves nothing and holds nothing.
    w.scene->setWindowMover(nullptr);
    const QPoint before = w.window->pos();
    drag();
    clickButton();
    release();
    EXPECT_EQ(w.window->pos(), before);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(dragged.count(), 1);
}

} // namespace
} // namespace zelora
