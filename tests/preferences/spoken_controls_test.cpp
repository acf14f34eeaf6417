// What the settings window's aids offer a screen reader, read from Qt's accessibility interfaces
// offscreen: a list's choice as its text, the notice said when a choice changes under the focus,
// and a list reached by Tab that selects its item.
#include "preferences/spoken_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// The notice a screen reader would hear now, or nothing.
QString heardNotice(const QWidget &window)
{
    // Searches every descendant widget, not just direct children, and returns the name of the
    // first visible one found whose accessible role is Notification, so a hidden notice counts as
    // nothing heard.
    for (QWidget *child : window.findChildren<QWidget *>()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
        if (face && face->role() == QAccessible::Notification && child->isVisible())
            return face->text(QAccessible::Name);
    }
    // An empty string means no visible Notification is present; the tests compare against
    // QString() for that case.
    return {};
}

class SpokenControlsTest : public testing::Test
{
protected:
    // The helpers are applied to list and alerts before their items are added, so the tests
    // exercise them on widgets filled afterwards.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        list = new QComboBox(&window);
        speakChoices(list);
        list->addItems({QStringLiteral("Euro"), QStringLiteral("Dolar")});
        alerts = new QListWidget(&window);
        selectOnKeyboardFocus(alerts);
        alerts->addItems({QStringLiteral("Altın satış en az 2.950,50 TL"),
                          QStringLiteral("Euro alış en çok 1,5000 TL")});
        layout->addWidget(field);
        layout->addWidget(list);
        layout->addWidget(alerts);
        window.show();
        // Focus changes and key clicks in the tests need the window active; the assertion ends the
        // test at SetUp if activation never comes.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The three widgets are parented to window, so Qt deletes them with it; the pointers are not
    // owned by the fixture.
    QWidget window;
    QLineEdit *field = nullptr;
    QComboBox *list = nullptr;
    QListWidget *alerts = nullptr;
};

TEST_F(SpokenControlsTest, AListOffersItsChoiceAsItsTextAndValue)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    ASSERT_NE(face->textInterface(), nullptr);
    // Index 1 is "Dolar", the second item added in SetUp; the interface is queried before the
    // change, so this shows its text follows the current choice.
    list->setCurrentIndex(1);
    EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()),
              QStringLiteral("Dolar"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Dolar"));
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
}

TEST_F(SpokenControlsTest, ANewChoiceIsSaidOnlyWhenMadeUnderTheFocus)
{
    // A choice set in code while the list lacks focus must produce no notice.
    list->setCurrentIndex(1);
    EXPECT_EQ(heardNotice(window), QString()) << "the program's own setting is not a choice";

    list->setFocus(Qt::TabFocusReason);
    // Key_Up moves from index 1 to index 0, "Euro", a change made by the user under the focus, so
    // a notice carries it.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(heardNotice(window), QStringLiteral("Euro"));
    // The same words again are said again.
    announce(field, QStringLiteral("Euro"));
    EXPECT_EQ(heardNotice(window), QStringLiteral("Euro"));
    EXPECT_EQ(window.focusWidget(), list) << "nothing takes the focus to be heard";
}

TEST_F(SpokenControlsTest, AListReachedByTabSelectsItsItemAndOneReachedOtherwiseDoesNot)
{
    // Focus given by the mouse must not select anything; processEvents lets queued focus handling
    // run before the check.
    alerts->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts->selectedItems().isEmpty());

    list->setFocus(Qt::TabFocusReason);
    // Tab moves focus from list to alerts, the next widget in the focus chain; the ASSERT stops
    // the test if it goes elsewhere.
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), alerts);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts->selectedItems().size(), 1);
    // Exactly one item becomes selected, and it is the first row.
    EXPECT_EQ(alerts->selectedItems().first(), alerts->item(0));
}

} // namespace
} // namespace zelora
