// The scene through Qt's accessibility layer: which objects show and how they are named, read and
// placed, the press action, keyboard focus, and the events that report changes.
#include "tests/scene/scene_fixture.h"

#include "scene/scene_announcement.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_background.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_image.h"
#include "scene/td2_label.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace zelora {
namespace {

// What a screen reader gets of one object.
struct Reading
{
    QAccessible::Role role;
    QString name;
    // False when the interface offers no QAccessibleTextInterface at all. This is how a glyph that
    // is read only through its hint is told apart.
    bool hasText;
    QString text;
};

// Gets the role and name from the interface and the whole text through its text interface, from
// character 0 to characterCount. Without a text interface the text stays an empty QString and
// hasText is false, so an object with no text interface can be told apart from one whose text is
// empty.
Reading readingOf(QAccessibleInterface *iface)
{
    QAccessibleTextInterface *text = iface->textInterface();
    return {iface->role(), iface->text(QAccessible::Name), text != nullptr,
            text ? text->text(0, text->characterCount()) : QString()};
}

// One accessibility event as the platform bridge would have received it.
struct RecordedEvent
{
    // Compared by pointer in eventsFor and never dereferenced there.
    QObject *object;
    QAccessible::Event type;
    QString removed;
    QString inserted;
    QAccessible::State changed;
};

// Global because QAccessible::installUpdateHandler takes a plain function pointer with no context.
// While the handler is installed it grows with every event from every object, and startRecording
// empties it.
QList<RecordedEvent> g_events;

// Keeps copies of the fields the tests compare. The removed and inserted text is kept only for
// TextUpdated and the changed states only for StateChanged; for other events these stay empty.
void recordEvent(QAccessibleEvent *event)
{
    RecordedEvent recorded {event->object(), event->type(), {}, {}, {}};
    if (event->type() == QAccessible::TextUpdated) {
        // The type check above is what makes this downcast valid, since Qt sends TextUpdated as a
        // QAccessibleTextUpdateEvent.
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        recorded.removed = update->textRemoved();
        recorded.inserted = update->textInserted();
    }
    if (event->type() == QAccessible::StateChanged)
        recorded.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    g_events.append(recorded);
}

// A small board: decoration, a named picture, a price with its hint, an indicator whose glyph
// stands for its hint, a caption without hint, the status line, a link, a plain label, a picture
// button and the busy indicator.
class SceneAccessibility : public ::testing::Test
{
protected:
    // The objects are created in an order unlike the reading order the first test expects. That
    // order goes by top edge on screen: caption 5, indicator 6, button 10, picture 40+7=47, then
    // price and symbol at 48 from left to right, label 109, link 134 and status 151.
    void SetUp() override
    {
        w = std::make_unique<test::SceneWindow>(QSize(256, 180));
        TD2Background *root = w->scene->root();

        auto *background = new TD2Image(root);
        background->setGeometry({0, 0, 256, 180});
        auto *panel
            = new TD2Background(root); // an unnamed container: its child stands in its place
        panel->setGeometry({10, 40, 200, 40});
        // Its geometry is relative to the panel, so on screen it sits at (10+5, 40+7) = (15, 47),
        // as the geometry test checks.
        euroPicture = new TD2Image(panel);
        euroPicture->setGeometry({5, 7, 32, 32});
        euroPicture->setAccessibleName(QStringLiteral("Euro"));

        // Every text goes straight under the root. The empty hints given to caption and status
        // leave them named by their text alone.
        price = addText({56, 48, 80, 30}, "40,1230", "Euro Alış");
        symbol = addText({217, 48, 24, 30}, "▲", "Yükseliyor (+0.25)");
        // As a Symbol the glyph is not read: the tests expect the hint as its name and no text
        // interface.
        symbol->setTextRole(TextRole::Symbol);
        caption = addText({39, 5, 120, 30}, "Zelora", "");
        status = addText({56, 151, 185, 19}, "Son Güncelleme 09:26", "");
        // The Status role is what the first test expects to come out as QAccessible::StatusBar.
        status->setTextRole(TextRole::Status);

        link = new TD2Label(root);
        link->setGeometry({37, 134, 120, 15});
        link->setText(QStringLiteral("site.example"));
        // Hit testing and focus are what the tests rely on to make this label a Link with a press
        // action and a Tab stop. The plain label below has neither, so it reads as StaticText and
        // offers no action.
        link->setHitTest(true);
        link->setFocusable(true);
        label = new TD2Label(root);
        label->setGeometry({37, 109, 120, 15});
        label->setText(QStringLiteral("Sürüm 6.0"));

        button = new TD2BitmapButton(root);
        button->setGeometry({227, 10, 14, 16});
        button->setAccessibleName(QStringLiteral("Kapat"));
        indicator = new TD2AniIndicator(root);
        indicator->setGeometry({176, 6, 24, 24});
        indicator->setAccessibleName(QStringLiteral("Güncelleniyor"));
        // Its head follows the clock: on a steady one, two pictures of the scene taken a few
        // milliseconds apart (more on a busy machine) differ by its spokes alone.
        indicator->setClock([] { return qint64(0); });
        w->show();
        // The scene widget's own interface. The tests expect the board's objects as its direct
        // children.
        sceneIface = QAccessible::queryAccessibleInterface(w->scene);
        ASSERT_NE(sceneIface, nullptr);
    }

    // Restores the update handler and the active state even when a test ends early. stopRecording
    // does nothing if recording never began.
    void TearDown() override { stopRecording(); }

    TD2Text *addText(const QRectF &box, const char *text, const char *hint)
    {
        auto *object = new TD2Text(w->scene->root());
        object->setGeometry(box);
        object->setText(QString::fromUtf8(text));
        object->setHint(QString::fromUtf8(hint));
        return object;
    }

    static QAccessibleInterface *iface(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    // Events flow only while the platform's accessibility is active, as when a screen reader
    // runs; public API has no switch for it, so the tests flip the platform's own, as Qt's do.
    void startRecording()
    {
        g_events.clear();
        // installUpdateHandler returns the handler it replaces, and stopRecording puts that one
        // back.
        m_previousHandler = QAccessible::installUpdateHandler(&recordEvent);
        // Saved before forcing the platform active, so stopRecording can return it to how it was.
        m_wasActive = QAccessible::isActive();
        platformAccessibility()->setActive(true);
        // A failing ASSERT leaves only this helper, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop there.
        ASSERT_TRUE(QAccessible::isActive());
        m_recording = true;
    }

    void stopRecording()
    {
        if (!m_recording)
            return;
        QAccessible::installUpdateHandler(m_previousHandler);
        platformAccessibility()->setActive(m_wasActive);
        m_recording = false;
    }

    static QPlatformAccessibility *platformAccessibility()
    {
        // Reached through Qt's private header, since the platform's accessibility switch has no
        // public accessor.
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    // Keeps the events of one object in the order they arrived, matched by pointer.
    static QList<RecordedEvent> eventsFor(QObject *object)
    {
        QList<RecordedEvent> events;
        for (const RecordedEvent &event : std::as_const(g_events)) {
            if (event.object == object)
                events.append(event);
        }
        return events;
    }

    QTemporaryDir dir;
    std::unique_ptr<test::SceneWindow> w;
    TD2Image *euroPicture = nullptr;
    TD2Text *price = nullptr;
    TD2Text *symbol = nullptr;
    TD2Text *caption = nullptr;
    TD2Text *status = nullptr;
    TD2Label *link = nullptr;
    TD2Label *label = nullptr;
    TD2BitmapButton *button = nullptr;
    TD2AniIndicator *indicator = nullptr;
    QAccessibleInterface *sceneIface = nullptr;

private:
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    bool m_wasActive = false;
    bool m_recording = false;
};

TEST_F(SceneAccessibility, ShowsEveryTextButtonAndNamedPictureInReadingOrder)
{
    struct Case
    {
        const char *what;
        QObject *object;
        Reading reading;
    };
    using R = QAccessible::Role;
    const Case cases[] = {
        {"caption: named by its text", caption, {R::StaticText, "Zelora", true, "Zelora"}},
        {"busy indicator", indicator, {R::Animation, "Güncelleniyor", false, {}}},
        {"picture button", button, {R::Button, "Kapat", false, {}}},
        {"picture inside an unnamed panel", euroPicture, {R::Graphic, "Euro", false, {}}},
        {"price: named by its hint and its value",
         price,
         {R::StaticText, QString::fromUtf8("Euro Alış 40,1230"), true, "40,1230"}},
        {"indicator: its hint, never the glyph",
         symbol,
         {R::StaticText, QString::fromUtf8("Yükseliyor (+0.25)"), false, {}}},
        {"plain label",
         label,
         {R::StaticText, QString::fromUtf8("Sürüm 6.0"), true, QString::fromUtf8("Sürüm 6.0")}},
        {"link", link, {R::Link, "site.example", true, "site.example"}},
        {"status line",
         status,
         {R::StatusBar, QString::fromUtf8("Son Güncelleme 09:26"), true,
          QString::fromUtf8("Son Güncelleme 09:26")}},
    };
    // Nine children: the background image and the unnamed panel are left out, while the panel's
    // picture comes up directly under the scene.
    ASSERT_EQ(sceneIface->childCount(), int(std::size(cases)))
        << "the background and the unnamed panel are decoration";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        QAccessibleInterface *child = sceneIface->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->object(), c.object);
        const Reading reading = readingOf(child);
        EXPECT_EQ(reading.role, c.reading.role);
        EXPECT_EQ(reading.name, c.reading.name);
        EXPECT_EQ(reading.hasText, c.reading.hasText);
        EXPECT_EQ(reading.text, c.reading.text);
        // The tree is flat: each child's parent is the scene, and below each child comes nothing.
        EXPECT_EQ(child->parent(), sceneIface);
        EXPECT_EQ(sceneIface->indexOfChild(child), i);
        EXPECT_EQ(child->childCount(), 0);
    }
}

TEST_F(SceneAccessibility, ReportsScreenGeometryAndFindsObjectsByScreenPoint)
{
    w->window->move(300, 200);
    QCoreApplication::processEvents();
    const QPoint origin = w->window->geometry().topLeft();
    // Accessible rectangles are in screen coordinates, so the window's origin is added to the
    // object's place.
    EXPECT_EQ(iface(price)->rect(), QRect(origin + QPoint(56, 48), QSize(80, 30)));
    EXPECT_EQ(iface(euroPicture)->rect(), QRect(origin + QPoint(15, 47), QSize(32, 32)))
        << "a child's place adds its parent's";
    // childAt also takes screen coordinates. (230, 15) falls inside the button's box, which spans
    // x 227 to 241 and y 10 to 26.
    EXPECT_EQ(sceneIface->childAt(origin.x() + 230, origin.y() + 15), iface(button));
    // (3, 3) lies on the background image alone, which has no interface of its own.
    EXPECT_EQ(sceneIface->childAt(origin.x() + 3, origin.y() + 3), nullptr)
        << "the background is no object of its own";
}

TEST_F(SceneAccessibility, PressActionClicksButtonsAndLinksOnly)
{
    QSignalSpy buttonClicks(button, &TD2BitmapButton::clicked);
    QSignalSpy linkClicks(link, &TD2Label::clicked);
    for (QObject *object : {static_cast<QObject *>(button), static_cast<QObject *>(link)}) {
        QAccessibleActionInterface *actions = iface(object)->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(buttonClicks.size(), 1);
    EXPECT_EQ(linkClicks.size(), 1);
    // Objects without a press action expose no action interface at all, not an empty one.
    for (QObject *object : {static_cast<QObject *>(price), static_cast<QObject *>(label),
                            static_cast<QObject *>(euroPicture)}) {
        SCOPED_TRACE(object->metaObject()->className());
        EXPECT_EQ(iface(object)->actionInterface(), nullptr);
    }
}

TEST_F(SceneAccessibility, BusyIndicatorIsBusyOnlyWhileShown)
{
    EXPECT_TRUE(iface(indicator)->state().busy);
    EXPECT_FALSE(iface(indicator)->state().invisible);
    ASSERT_NO_FATAL_FAILURE(startRecording());
    indicator->setEnabled(false);
    indicator->setVisible(false);
    EXPECT_FALSE(iface(indicator)->state().busy);
    EXPECT_TRUE(iface(indicator)->state().invisible);
    indicator->setVisible(true);
    indicator->setEnabled(true);
    EXPECT_TRUE(iface(indicator)->state().busy);

    QList<QAccessible::Event> types;
    int busyChanges = 0;
    for (const RecordedEvent &event : eventsFor(indicator)) {
        types.append(event.type);
        // The bool adds as 0 or 1. The test expects four busy-state changes across the four calls
        // above.
        busyChanges += event.type == QAccessible::StateChanged && event.changed.busy;
    }
    EXPECT_TRUE(types.contains(QAccessible::ObjectHide));
    EXPECT_TRUE(types.contains(QAccessible::ObjectShow));
    EXPECT_EQ(busyChanges, 4);
}

TEST_F(SceneAccessibility, ChangesOfTextAndHintAreReported)
{
    ASSERT_NO_FATAL_FAILURE(startRecording());
    price->setText(QStringLiteral("40,5000"));
    // The second call with the same value, and the unchanged hint below, must add no event.
    price->setText(QStringLiteral("40,5000")); // unchanged: nothing to report
    price->setHint(QStringLiteral("Euro Alış")); // unchanged
    symbol->setText(QStringLiteral("▼"));
    symbol->setHint(QString::fromUtf8("Düşüyor (-1.2)"));
    status->setText(QStringLiteral("Hata Oluştu"));

    struct Expected
    {
        QObject *object;
        QList<QAccessible::Event> types;
    };
    const Expected expected[] = {
        {price, {QAccessible::TextUpdated, QAccessible::NameChanged}}, // its value is in its name
        {symbol, {QAccessible::NameChanged}}, // the glyph is not read, its hint is
        {status, {QAccessible::TextUpdated, QAccessible::NameChanged}}, // named by its text
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.object->metaObject()->className());
        QList<QAccessible::Event> types;
        for (const RecordedEvent &event : eventsFor(e.object))
            types.append(event.type);
        EXPECT_EQ(types, e.types);
    }
    const QList<RecordedEvent> priceEvents = eventsFor(price);
    // Exactly two events for the price, TextUpdated first, so priceEvents[0] is the one carrying
    // the removed and inserted text.
    ASSERT_EQ(priceEvents.size(), 2);
    EXPECT_EQ(iface(price)->text(QAccessible::Name), QString::fromUtf8("Euro Alış 40,5000"));
    EXPECT_EQ(priceEvents[0].removed, QStringLiteral("40,1230"));
    EXPECT_EQ(priceEvents[0].inserted, QStringLiteral("40,5000"));
    EXPECT_EQ(iface(symbol)->text(QAccessible::Name), QString::fromUtf8("Düşüyor (-1.2)"));
    EXPECT_EQ(iface(status)->textInterface()->text(0, -1), QStringLiteral("Hata Oluştu"));
}

TEST_F(SceneAccessibility, TabFocusesLinksAndButtonsInReadingOrderAndEnterOrSpaceClicks)
{
    w->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window.get()));
    w->scene->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(w->scene->hasFocus());
    // The scene itself has focus here, but none of its objects does yet.
    EXPECT_EQ(w->scene->focusObject(), nullptr) << "no object takes focus before Tab";

    ASSERT_NO_FATAL_FAILURE(startRecording());
    // Only the link and the button are Tab stops. The button's top 10 comes before the link's 134,
    // and after the last stop the order wraps round.
    const QList<TD2Object *> expectedOrder {button, link, button}; // top to bottom, then round
    for (TD2Object *expected : expectedOrder) {
        QTest::keyClick(w->scene, Qt::Key_Tab);
        EXPECT_EQ(w->scene->focusObject(), expected);
        EXPECT_TRUE(iface(expected)->state().focused);
    }
    QTest::keyClick(w->scene, Qt::Key_Backtab);
    EXPECT_EQ(w->scene->focusObject(), link);
    EXPECT_FALSE(iface(button)->state().focused);
    int focusEvents = 0;
    for (const RecordedEvent &event : std::as_const(g_events))
        focusEvents += event.type == QAccessible::Focus;
    // Three Tabs and one Backtab, each expected to send one Focus event.
    EXPECT_EQ(focusEvents, 4);

    QSignalSpy linkClicks(link, &TD2Label::clicked);
    // Return and Space each click the focused link once.
    QTest::keyClick(w->scene, Qt::Key_Return);
    QTest::keyClick(w->scene, Qt::Key_Space);
    EXPECT_EQ(linkClicks.size(), 2);
    QTest::keyClick(w->scene, Qt::Key_Tab);
    // The spy is made after the Tab back to the button, so it counts only the Enter press.
    QSignalSpy buttonClicks(button, &TD2BitmapButton::clicked);
    QTest::keyClick(w->scene, Qt::Key_Enter);
    EXPECT_EQ(buttonClicks.size(), 1);

    // The arrows walk the same chain: right and down forward, left and up back.
    const struct
    {
        Qt::Key key;
        TD2Object *lands;
    } arrows[] = {
        {Qt::Key_Right, link}, {Qt::Key_Down, button}, {Qt::Key_Left, link}, {Qt::Key_Up, button}};
    for (const auto &arrow : arrows) {
        QTest::keyClick(w->scene, arrow.key);
        EXPECT_EQ(w->scene->focusObject(), arrow.lands) << int(arrow.key);
    }
}

// Qt announces the scene widget itself after its focus-in event; the focused object must come
// after it, or a screen reader is left on an anonymous widget (as after a menu closes).
TEST_F(SceneAccessibility, RegainedFocusAnnouncesTheFocusedObjectAfterTheScene)
{
    w->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window.get()));
    // The link is chosen while the scene has focus, then focus leaves, so the link stays the
    // scene's focus object for when focus returns.
    w->scene->setFocusObject(link);
    w->scene->clearFocus();
    ASSERT_NO_FATAL_FAILURE(startRecording());
    w->scene->setFocus(Qt::PopupFocusReason);
    QList<QObject *> focused;
    // Polls because the focus-in is delivered through the event loop. The list is rebuilt on each
    // pass so it holds the full order of Focus events.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        focused.clear();
        for (const RecordedEvent &event : std::as_const(g_events)) {
            if (event.type == QAccessible::Focus)
                focused.append(event.object);
        }
        return focused.contains(link);
    }));
    // The link must be the last focus announced, after the scene widget, and only once.
    EXPECT_EQ(focused.constLast(), link);
    EXPECT_EQ(focused.count(link), 1);
}

TEST_F(SceneAccessibility, AnAnnouncementAppearsEachTimeAlsoWithTheSameMessage)
{
    const QImage before = w->scene->renderImage(1.0);
    auto *announcement = new SceneAnnouncement(w->scene->root());
    // Queried before any message, while the object is still reported as invisible.
    QAccessibleInterface *announced = iface(announcement);
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->role(), QAccessible::Notification);
    EXPECT_TRUE(announced->state().invisible) << "nothing to hear before the first message";
    ASSERT_NO_FATAL_FAILURE(startRecording());
    for (const char *message : {"Son Güncelleme 09:26", "Son Güncelleme 09:26", "Hata Oluştu"}) {
        SCOPED_TRACE(message);
        // Cleared for each message, so the count below covers this one announce only.
        g_events.clear();
        announcement->announce(QString::fromUtf8(message));
        EXPECT_EQ(announced->text(QAccessible::Name), QString::fromUtf8(message));
        EXPECT_FALSE(announced->state().invisible);
        int shown = 0;
        for (const RecordedEvent &event : eventsFor(announcement))
            shown += event.type == QAccessible::ObjectShow;
        // One ObjectShow for each call, even when the message is the same as the one before.
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(w->scene->renderImage(1.0), before) << "an announcement paints nothing";
}

TEST_F(SceneAccessibility, FocusCueShowsOnlyAfterTabAndGoesAtTheNextMousePress)
{
    w->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window.get()));
    w->scene->setFocus(Qt::OtherFocusReason);
    const QImage before = w->scene->renderImage(1.0);
    // Focus set from code, not from the keyboard, so no cue is drawn.
    w->scene->setFocusObject(button);
    EXPECT_EQ(w->scene->renderImage(1.0), before)
        << "focus given without the keyboard shows no cue";

    // With the button already focused, the first Tab goes on to the link and the second wraps
    // back.
    QTest::keyClick(w->scene, Qt::Key_Tab); // the link
    QTest::keyClick(w->scene, Qt::Key_Tab); // back to the button
    const QImage cued = w->scene->renderImage(1.0);
    EXPECT_NE(cued, before);
    // The box painted within the searched area is the button's (227, 10, 14, 16) grown by 2 on
    // each side.
    EXPECT_EQ(test::paintedBox(cued, QRect(220, 3, 30, 30)), QRect(225, 8, 18, 20))
        << "the cue frames the focused button";

    // A press on empty ground at (100, 100) removes the cue, and the picture matches the one taken
    // before.
    QTest::mouseClick(w->scene, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(w->scene->renderImage(1.0), before);
}

} // namespace
} // namespace zelora
