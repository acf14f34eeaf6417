// The scene on a real X server, driven by a real pointer: what the offscreen platform cannot show.
#include "tests/scene/scene_fixture.h"

#include "scene/td2_bitmap_button.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>

namespace zelora {
namespace {

class PressCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
    int presses = 0;
    int releases = 0;
};

class SceneOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        panel = new TD2Background(w.scene->root());
        panel->setGeometry({10, 10, 30, 20});
        panel->setFill(Qt::black);
        button = new TD2BitmapButton(w.scene->root());
        button->setGeometry({60, 10, 20, 20});
        const QString red = test::filledSvg(dir, "red.svg", {20, 20}, "#ff0000");
        button->setPictures(red, red, red);
        w.scene->installEventFilter(&counter);
        w.show();
        QTRY_VERIFY(!w.scene->inputMask().isEmpty()
                    && w.window->windowHandle()->mask() == w.scene->inputMask());
        // A round trip to the X server: it has applied the mask before xdotool moves the pointer.
        QGuiApplication::queryKeyboardModifiers();
    }

    // Runs xdotool with screen coordinates; the caller waits for the events it expects.
    static void pointer(const QStringList &arguments)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    }

    QStringList at(QPoint local) const
    {
        const QPoint global = w.window->pos() + local;
        return {"mousemove", QString::number(global.x()), QString::number(global.y())};
    }

    QTemporaryDir dir;
    test::SceneWindow w;
    PressCounter counter;
    TD2Background *panel = nullptr;
    TD2BitmapButton *button = nullptr;
};

TEST_F(SceneOnX11, TransparentPixelsLetClicksThrough)
{
    pointer(at({5, 5}) + QStringList {"click", "1"});
    pointer(at({100, 60}) + QStringList {"click", "1"});
    // The server delivers in order: once the click on the panel is here, the ones before it would
    // have been too.
    pointer(at({20, 20}) + QStringList {"click", "1"});
    QTRY_COMPARE(counter.releases, 1);
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(SceneOnX11, DoubleClickOnAButtonClicksOnce)
{
    QSignalSpy clicked(button, &TD2BitmapButton::clicked);
    pointer(at({70, 20}) + QStringList {"click", "--repeat", "2", "--delay", "60", "1"});
    QTRY_COMPARE(counter.releases, 2);
    EXPECT_EQ(counter.presses, 1); // the second press comes as a double-click event
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SceneOnX11, DraggingThePanelMovesTheWindow)
{
    const QPoint start = w.window->pos();
    pointer(at({20, 20}) + QStringList {"mousedown", "1"});
    QTRY_COMPARE(counter.presses, 1);
    pointer({"mousemove_relative", "--", "15", "10"});
    QTRY_COMPARE(w.window->pos(), start + QPoint(15, 10));
    pointer({"mousemove_relative", "--", "15", "10", "mouseup", "1"});
    QTRY_COMPARE(counter.releases, 1);
    EXPECT_EQ(w.window->pos(), start + QPoint(30, 20));
    EXPECT_EQ(w.window->size(), QSize(120, 80));
}

} // namespace
} // namespace zelora
