// The settings window by keyboard alone, offscreen: where Tab and Shift+Tab go on every page, a
// page added later included, and Ctrl+Tab / Ctrl+PageDown between pages from anywhere in the
// window.
#include "preferences/keyboard_chain.h"
#include "preferences/preferences_window.h"
#include "settings/settings_model.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// A page of three labelled lists in a form, as the rows are chosen.
QWidget *formPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    for (int row = 1; row <= 3; ++row) {
        auto *list = new QComboBox(page);
        list->setObjectName(QStringLiteral("List%1").arg(row));
        list->addItems({QStringLiteral("Euro"), QStringLiteral("Dolar")});
        form->addRow(QStringLiteral("%1. satır").arg(row), list);
    }
    return page;
}

// A list above a row of buttons, the list made last: the order of making is not the order of Tab.
QWidget *listPage()
{
    auto *page = new QWidget;
    auto *buttons = new QHBoxLayout;
    for (const char *name : {"Add", "Edit", "Remove"}) {
        auto *button = new QPushButton(QString::fromLatin1(name), page);
        button->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(button);
    }
    auto *list = new QListWidget(page);
    list->setObjectName(QStringLiteral("List"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(list);
    layout->addLayout(buttons);
    return page;
}

// A grid filled from its bottom right corner: read by rows, then columns.
QWidget *gridPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int cell = 3; cell >= 0; --cell) {
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("Cell%1").arg(cell));
        grid->addWidget(field, cell / 2, cell % 2);
    }
    return page;
}

class KeyboardChainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_unique<SettingsModel>(temp.path(), reporter);
        PreferencesState state;
        state.autostartPath = temp.filePath(QStringLiteral("autostart.desktop"));
        window = std::make_unique<PreferencesWindow>(*settings, state);
        pages = window->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        // Two pages of other shapes after the window's own four.
        pages->addTab(formPage(), QStringLiteral("Form"));
        pages->addTab(listPage(), QStringLiteral("Liste"));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Where Tab (or Shift+Tab) goes from the page tabs, by object names, until it is back.
    QStringList walk(Qt::Key key)
    {
        QWidget *tabs = pages->tabBar();
        tabs->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int press = 0; press < 20; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *now = QApplication::focusWidget();
            if (now == tabs)
                return visited;
            visited << (now ? now->objectName() : QStringLiteral("<none>"));
        }
        return visited << QStringLiteral("<never back>");
    }

    static QStringList reversed(QStringList list)
    {
        std::reverse(list.begin(), list.end());
        return list;
    }

    // Readable in a failure message.
    static std::string str(const QStringList &list) { return list.join(u' ').toStdString(); }

    QTemporaryDir temp;
    SettingsReporter reporter;
    std::unique_ptr<SettingsModel> settings;
    std::unique_ptr<PreferencesWindow> window;
    QTabWidget *pages = nullptr;
};

TEST_F(KeyboardChainTest, TabWalksTheShownPageInReadingOrderThenKapatAndShiftTabBack)
{
    const struct
    {
        int page;
        QStringList order;
    } cases[] = {
        // Of the three window layers Tab stops at the chosen one, as Qt does for a radio group.
        {0,
         {QStringLiteral("LayerNormal"), QStringLiteral("OpacitySlider"),
          QStringLiteral("ProviderList"), QStringLiteral("SourceField"),
          QStringLiteral("IntervalList"), QStringLiteral("AutostartCheck"),
          QStringLiteral("CloseButton")}},
        {1,
         {QStringLiteral("Row1List"), QStringLiteral("Row2List"), QStringLiteral("Row3List"),
          QStringLiteral("CloseButton")}},
        // Without a rule to select, "Düzenle" and "Sil" are unavailable and Tab passes them.
        {2,
         {QStringLiteral("AlertList"), QStringLiteral("AddAlertButton"),
          QStringLiteral("CloseButton")}},
        {3,
         {QStringLiteral("HoldingList"), QStringLiteral("AddHoldingButton"),
          QStringLiteral("ShowHoldingsTotalBox"), QStringLiteral("CloseButton")}},
        {4,
         {QStringLiteral("List1"), QStringLiteral("List2"), QStringLiteral("List3"),
          QStringLiteral("CloseButton")}},
        {5,
         {QStringLiteral("List"), QStringLiteral("Add"), QStringLiteral("Edit"),
          QStringLiteral("Remove"), QStringLiteral("CloseButton")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        pages->setCurrentIndex(c.page);
        EXPECT_EQ(str(walk(Qt::Key_Tab)), str(c.order));
        EXPECT_EQ(str(walk(Qt::Key_Backtab)), str(reversed(c.order)));
    }
}

TEST_F(KeyboardChainTest, APageAddedLaterJoinsTheChainWhenShown)
{
    pages->addTab(gridPage(), QStringLiteral("Izgara"));
    // A page the tab widget gains by itself, not through the window, is found too.
    auto *late = gridPage();
    for (QLineEdit *field : late->findChildren<QLineEdit *>())
        field->setObjectName(QStringLiteral("Late") + field->objectName());
    pages->addTab(late, QStringLiteral("Sonra"));
    QCoreApplication::processEvents();

    pages->setCurrentIndex(6);
    const QStringList grid {QStringLiteral("Cell0"), QStringLiteral("Cell1"),
                            QStringLiteral("Cell2"), QStringLiteral("Cell3"),
                            QStringLiteral("CloseButton")};
    EXPECT_EQ(str(walk(Qt::Key_Tab)), str(grid));
    EXPECT_EQ(str(walk(Qt::Key_Backtab)), str(reversed(grid)));
    pages->setCurrentIndex(7);
    EXPECT_EQ(str(walk(Qt::Key_Tab)),
              str(QStringList {QStringLiteral("LateCell0"), QStringLiteral("LateCell1"),
                               QStringLiteral("LateCell2"), QStringLiteral("LateCell3"),
                               QStringLiteral("CloseButton")}));
}

TEST_F(KeyboardChainTest, CtrlTabAndCtrlPageKeysTurnPagesFromAnywhereOntoThePageTabs)
{
    const auto source = window->findChild<QLineEdit *>(QStringLiteral("SourceField"));
    const auto close = window->findChild<QPushButton *>(QStringLiteral("CloseButton"));
    const struct
    {
        QWidget *from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } cases[] = {
        {source, Qt::Key_Tab, Qt::ControlModifier, 1},
        {close, Qt::Key_PageDown, Qt::ControlModifier, 2},
        {close, Qt::Key_Tab, Qt::ControlModifier, 3},
        {close, Qt::Key_PageDown, Qt::ControlModifier, 4},
        {close, Qt::Key_Tab, Qt::ControlModifier, 5},
        // Round from the last page to the first, and back.
        {close, Qt::Key_Tab, Qt::ControlModifier, 0},
        {close, Qt::Key_PageUp, Qt::ControlModifier, 5},
        {pages->tabBar(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {pages->tabBar(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.from->isVisible())
            c.from->setFocus(Qt::TabFocusReason);
        else
            close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(pages->currentIndex(), c.expected);
        EXPECT_EQ(QApplication::focusWidget(), pages->tabBar())
            << "the new page is told by the focused tab";
    }
}

TEST(KeyboardChainReadingOrder, ControlsInsideGroupsAndNestedLayoutsAreReadInPlace)
{
    QWidget page;
    auto *outer = new QVBoxLayout(&page);
    auto *first = new QLineEdit(&page);
    auto *nested = new QWidget(&page);
    auto *inner = new QHBoxLayout(nested);
    auto *second = new QComboBox(nested);
    second->setEditable(true); // its own line edit is a part of it, not a stop of its own
    auto *label = new QLabel(QStringLiteral("no stop"), nested);
    inner->addWidget(label);
    inner->addWidget(second);
    auto *third = new QPushButton(&page);
    outer->addWidget(third);
    outer->insertWidget(0, nested);
    outer->insertWidget(0, first);
    EXPECT_EQ(KeyboardChain::readingOrder(&page), (QList<QWidget *> {first, second, third}));
}

} // namespace
} // namespace zelora
