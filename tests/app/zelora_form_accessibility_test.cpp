// The board window for a screen reader and a keyboard: what its accessibility tree reads after an
// update, the two picture buttons pressed through it, and the window's own keys.
#include "scene/td2_scene.h"
#include "scene/td2_text.h"
#include "tests/support/board_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

// Each test gets a shown, exposed board window with its timers stopped, backed by a loopback
// server that answers "/altin/" with the three-quote fixture page and every other path with a 404.
class ZeloraFormAccessibility : public testing::Test
{
protected:
    void SetUp() override
    {
        // The route is set before the window is made, so any request the window starts already
        // gets the fixture page.
        server.route("/altin/",
                     {zelora::test::send(zelora::test::okReply(
                         zelora::test::fixtureText(QStringLiteral("app/three_quotes.html"))))});
        // With the timers stopped nothing is fetched until a test asks for it, through the menu
        // entry, F5 or Enter on the menu; F5Updates relies on this when it finds no quote worker
        // before the key.
        form = zelora::test::makeBoardWindow({.host = server.hostPort(), .timersStopped = true});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        // The menu is opened by several tests and hidden here; the null check keeps teardown from
        // touching a window that was never made.
        if (form)
            form->popupMenu()->hide();
    }

    // The scene's accessible children by the name of the object behind each.
    QHash<QString, QAccessibleInterface *> sceneChildren() const
    {
        QHash<QString, QAccessibleInterface *> children;
        QAccessibleInterface *scene = QAccessible::queryAccessibleInterface(form->scene());
        for (int i = 0; i < scene->childCount(); ++i) {
            QAccessibleInterface *child = scene->child(i);
            // A later child with the same object name replaces an earlier one, so the count the
            // tests check is of distinct names.
            children.insert(child->object()->objectName(), child);
        }
        return children;
    }

    // A refresh the test started ends before the form goes, so no test leaves a request running.
    void waitForTheUpdate()
    {
        // The spy only counts signals sent after it exists, so this waits for the refresh that is
        // running or the next one to end, for up to ten seconds.
        QSignalSpy completed(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
        ASSERT_TRUE(completed.wait(10000));
    }

    void focusTheWindow()
    {
        // Keys are sent to the scene, so the window must be active and the scene must hold the
        // focus, or the key handlers would never see them.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(QApplication::focusWidget(), form->scene());
    }

    // Paths the tests do not route get this 404 reply.
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
    std::unique_ptr<TZeloraForm> form;
};

TEST_F(ZeloraFormAccessibility, TheBoardReadsOutAfterAnUpdate)
{
    // The spy is made before the click so that a refresh that ends quickly is not missed.
    QSignalSpy completed(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
    form->MenuItem2Click();
    ASSERT_TRUE(completed.wait(10000));

    const QHash<QString, QAccessibleInterface *> children = sceneChildren();
    EXPECT_FALSE(children.contains(QStringLiteral("BackgroundImage"))) << "decoration";
    // The holdings' total is one of them, hidden for a user without holdings.
    EXPECT_EQ(children.size(), 20);
    ASSERT_TRUE(children.contains(QStringLiteral("HoldingsText")));
    EXPECT_TRUE(children.value(QStringLiteral("HoldingsText"))->state().invisible);
    // Every slot of the board: named by its hint and its text, and read by its text, except the
    // indicators, named by their hint with the decimal comma, whose glyph is not read; the status
    // line is named by its text, its hint describes it. All of them take the keyboard focus.
    for (int i = 0; i < kBoardSlotCount; ++i) {
        const auto slot = BoardSlot(i);
        const QString name = QString::fromUtf8(slotName(slot).data(), slotName(slot).size());
        SCOPED_TRACE(name.toStdString());
        const TextSlot &board = form->board().slot(slot);
        QAccessibleInterface *child = children.value(name);
        ASSERT_NE(child, nullptr);
        const QString hint = QString::fromStdString(board.hint);
        const QString text = QString::fromStdString(board.text);
        const bool status = slot == BoardSlot::StatusText;
        const bool symbol = name.endsWith(QLatin1String("SymbolText"));
        // For example, EurBuyText with hint "Euro Alış" and text "3,9120" is named "Euro Alış
        // 3,9120", and UsdSymbolText with hint "Düşüyor (-0.31)" is named "Düşüyor (-0,31)"; the
        // status line, or a slot with no hint, is named by its text alone.
        QString expected = hint + QLatin1Char(' ') + text;
        if (hint.isEmpty() || status)
            expected = text;
        else if (symbol)
            expected = QString(hint).replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(child->text(QAccessible::Name), expected);
        EXPECT_TRUE(child->state().focusable);
        if (status) {
            EXPECT_EQ(child->text(QAccessible::Description), hint);
        }
        // Only the indicator slots have no text interface; every other slot's whole text is read
        // with the range 0 to -1.
        ASSERT_EQ(child->textInterface() == nullptr, symbol);
        if (!symbol) {
            EXPECT_EQ(child->textInterface()->text(0, -1), text);
        }
    }
    // One name is spelled out in full so that a fault shared by the loop's formula and the code
    // would still show.
    EXPECT_EQ(children.value(QStringLiteral("EurBuyText"))->text(QAccessible::Name),
              QString::fromUtf8("Euro Alış ")
                  + QString::fromStdString(form->board().slot(BoardSlot::EurBuyText).text));
    // The update's end is announced once, and the window is described by its status.
    const QString statusText
        = QString::fromStdString(form->board().slot(BoardSlot::StatusText).text).trimmed();
    // The announcement child comes after the board's objects and must carry the status text as a
    // notification.
    QAccessibleInterface *announcement = children.value(QStringLiteral("StatusAnnouncement"));
    ASSERT_NE(announcement, nullptr);
    EXPECT_EQ(announcement->role(), QAccessible::Notification);
    EXPECT_EQ(announcement->text(QAccessible::Name), statusText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Description),
              statusText);
    // The initial board shows "0,0000", so a different price proves the update filled the board.
    EXPECT_NE(form->board().slot(BoardSlot::EurBuyText).text, "0,0000");

    struct Fixed
    {
        const char *object;
        QAccessible::Role role;
        const char *name;
    };
    // A null name leaves the name unchecked; the status line's name is already checked in the loop
    // above.
    const Fixed fixed[] = {
        {"AppLogoImage", QAccessible::Graphic, "Zelora logosu"},
        {"EurImage", QAccessible::Graphic, "Euro"},
        {"UsdImage", QAccessible::Graphic, "Dolar"},
        {"GoldImage", QAccessible::Graphic, "Altın"},
        {"CaptionText", QAccessible::StaticText, "Zelora"},
        {"StatusText", QAccessible::StatusBar, nullptr},
        {"CloseButton", QAccessible::Button, "Kapat"},
        {"MinimizeButton", QAccessible::Button, "Simge Durumuna Küçült"},
        {"AniIndicator1", QAccessible::Animation, "Güncelleniyor"},
    };
    for (const Fixed &f : fixed) {
        SCOPED_TRACE(f.object);
        QAccessibleInterface *child = children.value(QString::fromLatin1(f.object));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), f.role);
        if (f.name) {
            EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(f.name));
        }
    }
    // Once the update is over the indicator must be neither busy nor shown.
    EXPECT_FALSE(children.value(QStringLiteral("AniIndicator1"))->state().busy)
        << "the update is over";
    EXPECT_TRUE(children.value(QStringLiteral("AniIndicator1"))->state().invisible);
}

TEST_F(ZeloraFormAccessibility, PressingTheButtonsMinimizesAndCloses)
{
    const QHash<QString, QAccessibleInterface *> children = sceneChildren();
    // The press goes through the accessibility action interface, the way a screen reader presses a
    // button.
    children.value(QStringLiteral("MinimizeButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Minimizing goes through the window system, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isMinimized(); }));
    // The window is brought back and exposed so that the close button acts on a visible window.
    form->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    children.value(QStringLiteral("CloseButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ZeloraFormAccessibility, F5Updates)
{
    focusTheWindow();
    // With the timers stopped, no quote worker exists before the key is pressed.
    ASSERT_EQ(form->refreshCycle().quoteWorker(), nullptr);
    QTest::keyClick(form->scene(), Qt::Key_F5);
    // Synchronous: the start-up timer has had no chance to fire in between.
    EXPECT_NE(form->refreshCycle().quoteWorker(), nullptr);
    waitForTheUpdate();
    // Exactly one quote request proves the key started one refresh and not two.
    EXPECT_EQ(server.requestCount("/altin/?rand="), 1);
}

TEST_F(ZeloraFormAccessibility, MenuKeyAndShiftF10OpenTheMenuAtTheWindowAndEscapeClosesIt)
{
    focusTheWindow();
    struct Case
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Both the Menu key and Shift+F10 must open the menu inside the window's frame, not at the
    // pointer.
    const Case cases[]
        = {{"Menu", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(form->scene(), c.key, c.modifiers);
        QMenu *menu = form->popupMenu();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_TRUE(form->frameGeometry().contains(menu->pos()));
        EXPECT_EQ(menu->activeAction(), menu->actions().constFirst())
            << "the arrow keys and Enter go on from the first entry";
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
    }
    // F10 without Shift must not open the menu.
    QTest::keyClick(form->scene(), Qt::Key_F10);
    EXPECT_FALSE(form->popupMenu()->isVisible()) << "F10 alone is not the menu";
}

TEST_F(ZeloraFormAccessibility, MenuEntriesAreReachedWithArrowsAndEnter)
{
    focusTheWindow();
    QTest::keyClick(form->scene(), Qt::Key_Menu);
    QMenu *menu = form->popupMenu();
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down); // over the separator to "Güncelle"
    // "MenuItem2" is the refresh entry; a wrong object name here means the arrow stopped on
    // another entry.
    EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("MenuItem2"));
    QTest::keyClick(menu, Qt::Key_Return);
    // Enter starts the refresh right away, so a quote worker exists before any event loop runs.
    EXPECT_NE(form->refreshCycle().quoteWorker(), nullptr);
    waitForTheUpdate();
}

} // namespace
