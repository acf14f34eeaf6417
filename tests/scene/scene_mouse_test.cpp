/*
 * Tests how a TD2Scene hands out mouse input on a board like the main window's. Presses on parts
 * that do not take the mouse drag the window, and a right press over pictures and texts opens the
 * shared popup menu. A bitmap button tracks hover and pressed states and clicks only on a release
 * inside after a press inside. A hit-testable label gets enter, leave, click and a cursor, and
 * hints show as tooltips that keep their characters as typed. SceneMouse builds a fresh window for
 * every test and, in TearDown, clears popups, tooltips and QTest's button state so that loops of
 * cases do not leak into each other.
 */
#include "tests/scene/scene_fixture.h"

#include "scene/td2_ani_indicator.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_image.h"
#include "scene/td2_label.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolTip>

namespace zelora {
namespace {

using test::sendMouse;

// A board like the main window's: a background picture and a text that carry the menu, a picture
// button and a busy indicator that take the mouse themselves.
class SceneMouse : public ::testing::Test
{
protected:
    // Only the root, the background and the price text are given the menu; the button and the
    // indicator get none, which the right-press cases depend on.
    void SetUp() override
    {
        // SceneWindow places the window at 100,100; the drag cases measure their moves from there.
        w = std::make_unique<test::SceneWindow>(QSize(256, 180));
        menu = new QMenu(w->window.get());
        menu->addAction(QStringLiteral("Güncelle"));
        // The root carries the menu as well, so a right press that reaches the root still finds
        // it.
        w->scene->root()->setPopupMenu(menu);

        background = new TD2Image(w->scene->root());
        background->setGeometry({0, 0, 256, 180});
        background->setPicture(test::filledSvg(dir, "bg.svg", {256, 180}, "#303030"));
        background->setPopupMenu(menu);

        price = new TD2Label(w->scene->root());
        price->setGeometry({56, 48, 80, 30});
        price->setText(QStringLiteral("0,0000"));
        price->setHint(QStringLiteral("Euro Alış"));
        price->setPopupMenu(menu);

        button = new TD2BitmapButton(w->scene->root());
        button->setGeometry({227, 10, 14, 16});
        button->setPictures(test::filledSvg(dir, "n.svg", {14, 14}, "#ff0000"),
                            test::filledSvg(dir, "h.svg", {14, 14}, "#00ff00"),
                            test::filledSvg(dir, "p.svg", {14, 14}, "#0000ff"));

        indicator = new TD2AniIndicator(w->scene->root());
        indicator->setGeometry({176, 6, 24, 24});
        // show() waits until the window is exposed, so mapToGlobal and real paint events are valid
        // from here on.
        w->show();
    }

    void TearDown() override
    {
        // A case that opened the menu would leave a popup that grabs the next test's input.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QToolTip::hideText();
        // QTest remembers which buttons it pressed across calls; a press left without a release
        // would change the buttons reported by later events.
        QTest::mouseRelease(w->scene, Qt::LeftButton); // leave QTest's button state clean
        QCoreApplication::processEvents();
    }

    // The result depends on where the window is at the moment of the call, so it must be called
    // after any move.
    QPoint global(QPoint pos) const { return w->scene->mapToGlobal(pos); }

    QTemporaryDir dir;
    std::unique_ptr<test::SceneWindow> w;
    QMenu *menu = nullptr;
    TD2Image *background = nullptr;
    TD2Label *price = nullptr;
    TD2BitmapButton *button = nullptr;
    TD2AniIndicator *indicator = nullptr;
};

// Each point lies inside only the object it names: 30,160 falls outside price, button and
// indicator, so only the background is under it.
const QPoint onBackground(30, 160);
// Inside the price box, which spans 56..135 by 48..77.
const QPoint onPrice(60, 60);
// Inside the button box, which spans 227..240 by 10..25.
const QPoint onButton(233, 17);
// Inside the indicator box, which spans 176..199 by 6..29.
const QPoint onIndicator(188, 18);

TEST_F(SceneMouse, PressWhereNothingTakesTheMouseDragsTheWindow)
{
    const struct
    {
        const char *name;
        QPoint at;
        Qt::MouseButton button;
        bool hideIndicator;
        bool moves;
    } cases[] = {
        {"left on background", onBackground, Qt::LeftButton, false, true},
        {"left on a price text", onPrice, Qt::LeftButton, false, true},
        {"middle on a price text", onPrice, Qt::MiddleButton, false, true},
        {"left on the close button", onButton, Qt::LeftButton, false, false},
        {"left on the turning indicator", onIndicator, Qt::LeftButton, false, false},
        {"left where the indicator is hidden", onIndicator, Qt::LeftButton, true, true},
        {"right on background", onBackground, Qt::RightButton, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every case, because an earlier case may have hidden the indicator.
        indicator->setVisible(!c.hideIndicator);
        // Every case expects its result relative to 100,100, so an earlier drag must be undone
        // here.
        w->window->move(100, 100);
        QCoreApplication::processEvents();
        // Kept so the test can show that a drag moves the window and never resizes it.
        const QSize size = w->window->size();

        QTest::mousePress(w->scene, c.button, {}, c.at);
        // A move of +30,-20 while the button is held should carry the window from 100,100 to
        // 130,80.
        QTest::mouseMove(w->scene, c.at + QPoint(30, -20));
        QTest::mouseRelease(w->scene, c.button, {}, c.at + QPoint(30, -20));
        // A right press on the background opens the menu; left open, the popup would take the next
        // case's press.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();

        // Middle drags over the price text move the window too, while right presses never do.
        EXPECT_EQ(w->window->pos(), c.moves ? QPoint(130, 80) : QPoint(100, 100));
        EXPECT_EQ(w->window->size(), size);
    }
}

TEST_F(SceneMouse, DragFollowsThePointerUntilRelease)
{
    // sendMouse is used so that the global position can change while the local one stays fixed, as
    // it does when the window follows the pointer.
    const QPoint start = global(onBackground);
    sendMouse(w->scene, QEvent::MouseButtonPress, onBackground, Qt::LeftButton, Qt::LeftButton,
              start);
    // Each step is measured from the starting point, not from the previous step, so the window
    // should stand at 100,100 plus that step.
    for (QPoint step : {QPoint(5, 5), QPoint(40, -10), QPoint(-20, 30)}) {
        // The pointer's position inside the moving window means nothing; only the screen's counts.
        sendMouse(w->scene, QEvent::MouseMove, onBackground, Qt::NoButton, Qt::LeftButton,
                  start + step);
        EXPECT_EQ(w->window->pos(), QPoint(100, 100) + step);
    }
    // The release comes at the last step, +(-20,30), which leaves the window at 80,130.
    sendMouse(w->scene, QEvent::MouseButtonRelease, onBackground, Qt::LeftButton, Qt::NoButton,
              start + QPoint(-20, 30));
    // A move with no button held after the release must not move the window any further.
    sendMouse(w->scene, QEvent::MouseMove, onBackground, Qt::NoButton, Qt::NoButton,
              start + QPoint(90, 90));
    EXPECT_EQ(w->window->pos(), QPoint(80, 130));
}

TEST_F(SceneMouse, RightPressOpensTheMenuAtThePointerOnlyOverPicturesAndTexts)
{
    const struct
    {
        const char *name;
        QPoint at;
        bool hideIndicator;
        bool opens;
    } cases[] = {
        {"price text", onPrice, false, true},
        {"background picture", onBackground, false, true},
        {"close button", onButton, false, false},
        {"turning indicator", onIndicator, false, false},
        {"place of the hidden indicator", onIndicator, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        indicator->setVisible(!c.hideIndicator);
        // Only the press is sent here; the release comes later and only in the branch that needs
        // it.
        QTest::mousePress(w->scene, Qt::RightButton, {}, c.at);
        // Open on the press already, before any release.
        EXPECT_EQ(menu->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(QApplication::activePopupWidget(), menu);
            // The menu's top-left corner should be the pointer's screen position.
            EXPECT_EQ(menu->pos(), global(c.at));
            menu->close();
        } else {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            // No popup took the press, so the release has to be sent by hand to keep QTest's
            // button state clean.
            QTest::mouseRelease(w->scene, Qt::RightButton, {}, c.at);
        }
    }
}

TEST_F(SceneMouse, ButtonShowsHoverAndPressedPictures)
{
    using State = TD2BitmapButton::State;
    // Rendered at a ratio of 1, so the pixel at the logical point onButton lies inside the
    // button's picture.
    const auto colourAtButton = [&] { return w->scene->renderImage(1.0).pixel(onButton); };
    EXPECT_EQ(button->state(), State::Normal);
    EXPECT_EQ(colourAtButton(), QColor(Qt::red).rgba());

    QTest::mouseMove(w->scene, onButton);
    EXPECT_EQ(button->state(), State::Hover);
    EXPECT_EQ(colourAtButton(), QColor(Qt::green).rgba());

    QTest::mousePress(w->scene, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(button->state(), State::Pressed);
    EXPECT_EQ(colourAtButton(), QColor(Qt::blue).rgba());

    // Leaving while the button is still held shows Normal, but the press is kept: coming back
    // shows Pressed again.
    QTest::mouseMove(w->scene, onButton + QPoint(30, 30));
    EXPECT_EQ(button->state(), State::Normal);
    QTest::mouseMove(w->scene, onButton);
    EXPECT_EQ(button->state(), State::Pressed);

    QTest::mouseRelease(w->scene, Qt::LeftButton, {}, onButton);
    // A release inside returns the button to Hover, not Normal, because the pointer is still over
    // it.
    EXPECT_EQ(button->state(), State::Hover);
    QTest::mouseMove(w->scene, onBackground);
    EXPECT_EQ(button->state(), State::Normal);
}

TEST_F(SceneMouse, ButtonClicksOnReleaseInsideAfterAPressInside)
{
    using E = QEvent::Type;
    // 193,57 lies only over the background, so a press there starts a window drag.
    const QPoint out = onButton + QPoint(-40, 40);
    const struct
    {
        const char *name;
        QList<std::pair<E, QPoint>> events;
        int clicks;
    } cases[] = {
        {"press and release inside",
         {{E::MouseButtonPress, onButton}, {E::MouseButtonRelease, onButton}},
         1},
        {"release outside",
         {{E::MouseButtonPress, onButton}, {E::MouseMove, out}, {E::MouseButtonRelease, out}},
         0},
        {"out and back in",
         {{E::MouseButtonPress, onButton},
          {E::MouseMove, out},
          {E::MouseMove, onButton},
          {E::MouseButtonRelease, onButton}},
         1},
        {"press outside, release inside",
         {{E::MouseButtonPress, out}, {E::MouseMove, onButton}, {E::MouseButtonRelease, onButton}},
         0},
        {"double click, second press as a double-click event",
         {{E::MouseButtonPress, onButton},
          {E::MouseButtonRelease, onButton},
          {E::MouseButtonDblClick, onButton},
          {E::MouseButtonRelease, onButton}},
         1},
        {"double click, second press followed by a double-click event",
         {{E::MouseButtonPress, onButton},
          {E::MouseButtonRelease, onButton},
          {E::MouseButtonPress, onButton},
          {E::MouseButtonDblClick, onButton},
          {E::MouseButtonRelease, onButton}},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case that presses at out drags the window, so each case starts again from 100,100.
        w->window->move(100, 100);
        // A new spy for each case counts only that case's clicks.
        QSignalSpy clicked(button, &TD2BitmapButton::clicked);
        for (const auto &[type, at] : c.events) {
            // A double-click event counts as a press here, just as the platform sends it in place
            // of the second press.
            const bool press = type != E::MouseButtonRelease && type != E::MouseMove;
            // During a release no button is held any longer; during a move or a press the left
            // button is.
            const Qt::MouseButtons held
                = type == E::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            // Moves carry NoButton as their changing button, while presses, double-clicks and
            // releases carry LeftButton.
            sendMouse(w->scene, type, at,
                      press || type == E::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton, held,
                      global(at));
        }
        // Both double-click cases expect a single click: a second press, whether or not it is
        // followed by a double-click event, must not yield a second click.
        EXPECT_EQ(clicked.count(), c.clicks);
    }
}

TEST_F(SceneMouse, OtherButtonsDoNotClick)
{
    QSignalSpy clicked(button, &TD2BitmapButton::clicked);
    // A right or middle click on the button must not emit clicked.
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(w->scene, b, {}, onButton);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(SceneMouse, HitTestableLabelClicksEntersLeavesAndSetsItsCursor)
{
    // With hit testing on, the label takes the mouse itself instead of passing it to the drag or
    // the menu.
    price->setHitTest(true);
    price->setCursorShape(Qt::PointingHandCursor);
    QSignalSpy entered(price, &TD2Label::mouseEnter);
    QSignalSpy left(price, &TD2Label::mouseLeave);
    QSignalSpy clicked(price, &TD2Label::clicked);

    QTest::mouseMove(w->scene, onPrice);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(w->scene->cursor().shape(), Qt::PointingHandCursor);
    // A further move inside the label must not enter again.
    QTest::mouseMove(w->scene, onPrice + QPoint(5, 0));
    EXPECT_EQ(entered.count(), 1);

    QTest::mouseClick(w->scene, Qt::LeftButton, {}, onPrice);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(w->window->pos(), QPoint(100, 100)); // a hit-testable label does not drag

    QTest::mouseMove(w->scene, onBackground);
    EXPECT_EQ(left.count(), 1);
    // Leaving the label sets the scene's cursor back to the arrow.
    EXPECT_EQ(w->scene->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SceneMouse, LabelThatIsNotHitTestableIgnoresTheMouse)
{
    // By default the label does not take the mouse, so a left click on it drags the window
    // instead.
    QSignalSpy entered(price, &TD2Label::mouseEnter);
    QSignalSpy clicked(price, &TD2Label::clicked);
    QTest::mouseMove(w->scene, onPrice);
    QTest::mouseClick(w->scene, Qt::LeftButton, {}, onPrice);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

// Qt's own tooltip window, when one shows.
QLabel *toolTipLabel()
{
    // Qt's tooltip is a top-level widget of its internal class QTipLabel, so it is found by class
    // name among the visible top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    }
    return nullptr;
}

// The characters a label puts on the screen, read the way the label itself reads its text.
QString shownCharacters(const QLabel &label)
{
    // A label with RichText, or with AutoText whose text might be rich, renders its text as HTML.
    // If the scene passed "<b>x</b> & y" on as markup, the characters read back would be "x & y"
    // and would not match the hint.
    QTextDocument document;
    if (label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    return document.toPlainText();
}

TEST_F(SceneMouse, HintIsShownAsTypedAndTakenWhenShown)
{
    // A ToolTip help event is sent directly, so the test does not wait for the hover delay.
    const auto hover = [&](QPoint at) {
        QHelpEvent event(QEvent::ToolTip, at, global(at));
        QApplication::sendEvent(w->scene, &event);
    };

    hover(onPrice);
    EXPECT_TRUE(QToolTip::isVisible());
    ASSERT_NE(toolTipLabel(), nullptr);
    EXPECT_EQ(shownCharacters(*toolTipLabel()), QStringLiteral("Euro Alış"));

    // Hints come from the network: whatever looks like markup or an entity shows as typed, spaces
    // and line breaks included.
    const QStringList hints = {QStringLiteral("Düşüyor (-0,12%)"),
                               QStringLiteral("<b>x</b> & y"),
                               QStringLiteral("<b>x</b> & <i>y"),
                               QStringLiteral("<img src='a.png'>"),
                               QStringLiteral("&amp; &lt;"),
                               QStringLiteral("a  b "),
                               QStringLiteral("a\nb"),
                               QStringLiteral("\n\nx\n"),
                               QStringLiteral("<br>\n<p>x</p>")};
    for (const QString &hint : hints) {
        SCOPED_TRACE(hint.toStdString());
        // Each hint is set and then hovered again, so the tooltip shows the new text.
        price->setHint(hint);
        hover(onPrice);
        QLabel *label = toolTipLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(shownCharacters(*label), hint);
        // As wide as the raw characters and as tall as their lines: not wrapped, not rendered.
        const QStringList lines = hint.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(line));
        // For "\n\nx\n", the split gives four lines, so the label must be at least four ascents
        // tall.
        EXPECT_GE(label->sizeHint().height(), lines.size() * label->fontMetrics().ascent());
    }

    // The button and the background have no hint, so moving onto them from the price must hide the
    // tooltip.
    for (QPoint hintless : {onButton, onBackground}) {
        hover(onPrice);
        ASSERT_TRUE(QToolTip::isVisible());
        hover(hintless);
        QElapsedTimer waited;
        waited.start();
        // The tooltip may close after a delay, so this polls every 20 ms for up to 2000 ms.
        while (QToolTip::isVisible() && waited.elapsed() < 2000)
            QTest::qWait(20);
        EXPECT_FALSE(QToolTip::isVisible());
    }
}

} // namespace
} // namespace zelora
