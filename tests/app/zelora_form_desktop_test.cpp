// The board window on the desktop: a saved place out of reach is corrected without touching the
// file, and a drag that moved the window is saved when it ends.
#include "scene/td2_scene.h"
#include "tests/support/board_window.h"
#include "tests/support/scripted_server.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

QByteArray settingsBytes(QPoint position)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n  <window top=\""
        + QByteArray::number(position.y()) + "\" left=\"" + QByteArray::number(position.x())
        + "\"/>\r\n</config>\r\n";
}

class ZeloraFormDesktop : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    std::unique_ptr<TZeloraForm> makeForm()
    {
        return zelora::test::makeBoardWindow(
            {.host = server.hostPort(), .settings = &home, .reporter = &reporter});
    }

    QString settingsFile() const { return home.file(); }
    QByteArray savedBytes() const { return home.exists() ? home.bytes() : QByteArray("<none>"); }
    void seed(const QByteArray &bytes) { home.write(bytes); }

    static void mouse(TZeloraForm &form, QEvent::Type type, Qt::MouseButtons held, QPoint global)
    {
        const QPointF local(30, 160); // the footer left of the status line: no object takes it
        QMouseEvent event(type, local, local, QPointF(global), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form.scene(), &event);
    }

    zelora::test::SettingsHome home;
    SettingsReporter reporter;
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
};

TEST_F(ZeloraFormDesktop, SavedPlaceOutOfReachOpensOnTheScreenAndTheFileWaitsForTheNextSave)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    seed(settingsBytes({5000, 4000}));
    auto form = makeForm();
    const QPoint placed(screen.right() + 1 - 256, screen.bottom() + 1 - 180);
    EXPECT_EQ(form->pos(), placed);
    EXPECT_EQ(savedBytes(), settingsBytes({5000, 4000}));
    form.reset();
    EXPECT_EQ(savedBytes(), settingsBytes(placed));
}

TEST_F(ZeloraFormDesktop, DragIsSavedWhenItEndsAndOnlyIfTheWindowMoved)
{
    seed(settingsBytes({100, 120}));
    auto form = makeForm();
    ASSERT_EQ(form->pos(), QPoint(100, 120));
    const QPoint press = form->mapToGlobal(QPoint(30, 160));

    // Pressed and released in place: nothing is written.
    QFile::remove(settingsFile());
    mouse(*form, QEvent::MouseButtonPress, Qt::LeftButton, press);
    mouse(*form, QEvent::MouseButtonRelease, Qt::NoButton, press);
    EXPECT_FALSE(QFile::exists(settingsFile()));

    // Nothing while the window follows the pointer; the place it was left at once the button
    // is up.
    mouse(*form, QEvent::MouseButtonPress, Qt::LeftButton, press);
    for (int step = 1; step <= 20; ++step) {
        mouse(*form, QEvent::MouseMove, Qt::LeftButton, press + QPoint(step, 2 * step));
        EXPECT_FALSE(QFile::exists(settingsFile())) << "written during the drag, step " << step;
    }
    mouse(*form, QEvent::MouseButtonRelease, Qt::NoButton, press + QPoint(20, 40));
    ASSERT_EQ(form->pos(), QPoint(120, 160));
    // Written a moment after the drag ends; generous for a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(settingsFile()); }, 10000));
    EXPECT_EQ(savedBytes(), settingsBytes({120, 160}));

    // The close finds nothing new to write.
    QFile::remove(settingsFile());
    form.reset();
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

} // namespace
