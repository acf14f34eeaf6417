// The "Varlıklar" page: the holdings as sentences, the editor's refusals beside their fields, each
// change saved at once, and the check box of the widget's total.
#include "preferences/holdings_page.h"
#include "settings/settings_model.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// std::get throws when readHolding does not return a Holding, so a bad literal in a test fails
// loudly. Amount and cost are point-decimal text.
Holding holding(std::string_view symbol, std::string_view amount,
                std::optional<std::string_view> cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

// Builds a stored holding that could not be read: its raw attributes and the reason are kept, and
// its name is always h9.
StoredHolding unreadable(QList<ConfigAttribute> attributes, StoredHoldingRefusal refusal)
{
    StoredHolding stored;
    stored.name = QStringLiteral("h9");
    stored.attributes = std::move(attributes);
    stored.refusal = refusal;
    return stored;
}

// Returns the visible item texts in row order.
QStringList itemTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// What a screen reader is given for each item of the list.
QStringList spokenItems(QListWidget &list)
{
    QStringList spoken;
    // The sentences must also be the accessible names, so what is shown and what is spoken cannot
    // differ.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&list);
    for (int i = 0; i < view->childCount(); ++i)
        spoken << view->child(i)->text(QAccessible::Name);
    return spoken;
}

class HoldingsPageTest : public testing::Test
{
protected:
    HoldingsPage &pageWith(const std::vector<StoredHolding> &holdings)
    {
        // A new model and a new page are built on each call; the page is shown and exposed before
        // it is returned.
        settings = std::make_unique<SettingsModel>(temp.path(), reporter);
        settings->setHoldings(holdings);
        page = std::make_unique<HoldingsPage>(*settings);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return *page;
    }
    // Opens the editor, fills it and saves; the editor stays open when it refuses.
    HoldingEditor *fill(QPushButton *opener, const QString &instrument, const QString &amount,
                        const QString &cost)
    {
        opener->click();
        HoldingEditor *editor = page->editor();
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        editor->instrumentField()->setEditText(instrument);
        editor->amountField()->setText(amount);
        editor->costField()->setText(cost);
        editor->saveButton()->click();
        // A null result means the save was accepted; a non-null result is the editor still open
        // after a refusal.
        return page->editor();
    }

    QTemporaryDir temp;
    SettingsReporter reporter;
    std::unique_ptr<SettingsModel> settings;
    std::unique_ptr<HoldingsPage> page;
};

TEST_F(HoldingsPageTest, ListsEachHoldingAsASentenceAndTheUnreadableOnesAsSuch)
{
    // The traced units: GLDGR in grams, CEYREKALTIN counted in "adet", and USDTRY as a plain
    // number; the cost 34.125 is shown with four decimals.
    HoldingsPage &shown = pageWith({storedHoldingFor(holding("GLDGR", "12.5")),
                                    storedHoldingFor(holding("CEYREKALTIN", "3", "9800")),
                                    storedHoldingFor(holding("USDTRY", "1500", "34.125")),
                                    unreadable({{QStringLiteral("amount"), QStringLiteral("1,5")}},
                                               StoredHoldingRefusal::Symbol)});
    const QStringList sentences
        = {QStringLiteral("12,5 gram Altın"),
           QStringLiteral("3 adet Çeyrek Altın, maliyet 9.800,00 TL"),
           QStringLiteral("1.500 Dolar, maliyet 34,1250 TL"),
           QStringLiteral("Okunamayan varlık (enstrüman kullanılamıyor): amount=\"1,5\"")};
    EXPECT_EQ(itemTexts(*shown.list()), sentences);
    EXPECT_EQ(spokenItems(*shown.list()), sentences);
    EXPECT_TRUE(shown.addButton()->isEnabled());
    EXPECT_FALSE(shown.editButton()->isEnabled()) << "nothing is selected";
    // The unreadable row can still be selected, which enables Edit and Remove.
    shown.list()->setCurrentRow(3);
    EXPECT_TRUE(shown.editButton()->isEnabled());
    EXPECT_TRUE(shown.removeButton()->isEnabled());

    // Filled to kMaxHoldings with copies of one holding, the page disables Add.
    HoldingsPage &full = pageWith(
        std::vector<StoredHolding>(kMaxHoldings, storedHoldingFor(holding("GLDGR", "1"))));
    EXPECT_FALSE(full.addButton()->isEnabled()) << "fifty holdings are the most";
}

// An empty saved means the editor must refuse; refusedField is the objectName of the only message
// label that should then be visible.
struct EditorCase
{
    const char *instrument;
    const char *amount;
    const char *cost;
    std::optional<Holding> saved; // none: refused
    const char *refusedField = ""; // the message shown, when refused
};

TEST_F(HoldingsPageTest, TheEditorTakesTurkishAndPointDecimalsAndRefusesTheRestBesideTheField)
{
    // Traced: "1.500" and "9.800" are read as 1500 and 9800, "21.5" as 21.5, and "2.950,50" as
    // 2950.5, while "2,950.50" is refused. Lowercase and padded input is accepted, a code such as
    // AUDTRY is accepted but XU100 is not, and a zero cost or a 16-digit amount is refused.
    const EditorCase cases[] = {
        {"Altın", "12,5", "", holding("GLDGR", "12.5")},
        {"altın", " 12.5 ", "", holding("GLDGR", "12.5")},
        {"Dolar", "1.500", "34,125", holding("USDTRY", "1500", "34.125")},
        {"Çeyrek Altın", "3", "9.800", holding("CEYREKALTIN", "3", "9800")},
        {"Çeyrek Altın", "3", "2.950,50", holding("CEYREKALTIN", "3", "2950.5")},
        {"AUDTRY", "100", "21.5", holding("AUDTRY", "100", "21.5")},
        {"XU100", "1", "", {}, "HoldingInstrumentMessage"},
        {"", "1", "", {}, "HoldingInstrumentMessage"},
        {"Altın", "", "", {}, "HoldingAmountMessage"},
        {"Altın", "0", "", {}, "HoldingAmountMessage"},
        {"Altın", "-2", "", {}, "HoldingAmountMessage"},
        {"Altın", "1,2,3", "", {}, "HoldingAmountMessage"},
        {"Altın", "12.50.0", "", {}, "HoldingAmountMessage"},
        {"Altın", "on iki", "", {}, "HoldingAmountMessage"},
        {"Altın", "1234567890123456", "", {}, "HoldingAmountMessage"},
        {"Altın", "12,5", "abc", {}, "HoldingCostMessage"},
        {"Altın", "12,5", "0,00", {}, "HoldingCostMessage"},
        {"Altın", "12,5", "2,950.50", {}, "HoldingCostMessage"},
    };
    HoldingsPage &shown = pageWith({});
    for (const EditorCase &c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + " | " + c.amount + " | " + c.cost);
        HoldingEditor *editor = fill(shown.addButton(), QString::fromUtf8(c.instrument),
                                     QString::fromUtf8(c.amount), QString::fromUtf8(c.cost));
        if (c.saved) {
            // An accepted save closes the editor and appends the holding at the end of the list.
            EXPECT_EQ(editor, nullptr);
            ASSERT_FALSE(shown.holdings().empty());
            EXPECT_EQ(shown.holdings().back().holding, c.saved);
            continue;
        }
        ASSERT_NE(editor, nullptr) << "refused: the editor stays open";
        // Exactly one message may be visible: the one whose objectName matches refusedField.
        for (QLabel *message :
             {editor->instrumentMessage(), editor->amountMessage(), editor->costMessage()}) {
            const bool refused = message->objectName() == QLatin1String(c.refusedField);
            EXPECT_EQ(message->isVisible(), refused) << message->objectName().toStdString();
        }
        // The refused editor is closed before the next case opens a new one.
        editor->reject();
    }
    // Six cases are accepted, and only those six are stored.
    EXPECT_EQ(shown.holdings().size(), 6u) << "nothing refused was stored";
}

// Adding, editing an unreadable holding with the texts it has, removing and the check box: each
// change reaches the settings at once.
TEST_F(HoldingsPageTest, AddsEditsRemovesAndShowsTheTotalOrNot)
{
    // The only entry is unreadable because of its amount; its raw text "3,5" is offered again when
    // it is edited.
    HoldingsPage &shown
        = pageWith({unreadable({{QStringLiteral("amount"), QStringLiteral("3,5")},
                                {QStringLiteral("symbol"), QStringLiteral("CEYREKALTIN")}},
                               StoredHoldingRefusal::Amount)});
    QSignalSpy changed(settings.get(), &SettingsModel::changed);
    // The cost "x" is refused; once the cost field is cleared, the save goes through with no cost.
    HoldingEditor *editor = fill(shown.addButton(), QStringLiteral("Gümüş"), QStringLiteral("250"),
                                 QStringLiteral("x"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(
        editor->costMessage()->text().startsWith(QStringLiteral("Maliyet okunamadı: \"x\"")));
    EXPECT_EQ(editor->costField()->accessibleDescription(), editor->costMessage()->text());
    EXPECT_EQ(changed.count(), 0);
    editor->costField()->clear();
    editor->saveButton()->click();
    ASSERT_EQ(changed.count(), 1);
    // The new holding is appended after the unreadable row and becomes the selection.
    EXPECT_EQ(shown.list()->selectedItems(), QList {shown.list()->item(1)});

    shown.list()->setCurrentRow(0);
    shown.editButton()->click();
    editor = shown.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->instrumentField()->currentText(), QStringLiteral("Çeyrek Altın"));
    EXPECT_EQ(editor->amountField()->text(), QStringLiteral("3,5"));
    editor->amountField()->setText(QStringLiteral("3"));
    editor->saveButton()->click();
    ASSERT_EQ(changed.count(), 2);
    // Gümüş is stored under the code XAGGR; the edited holding stays first.
    EXPECT_EQ(usableHoldings(settings->holdings()),
              (std::vector<Holding> {holding("CEYREKALTIN", "3"), holding("XAGGR", "250")}));
    EXPECT_EQ(
        itemTexts(*shown.list()),
        (QStringList {QStringLiteral("3 adet Çeyrek Altın"), QStringLiteral("250 gram Gümüş")}));

    // Row 0 is still current after the edit, so Çeyrek Altın is the one removed.
    shown.removeButton()->click();
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(itemTexts(*shown.list()), QStringList {QStringLiteral("250 gram Gümüş")});

    // The box starts checked, a click writes false to the model, and a change made on the model is
    // shown back in the box.
    EXPECT_TRUE(shown.showTotalBox()->isChecked());
    shown.showTotalBox()->click();
    EXPECT_FALSE(settings->isHoldingsShown());
    settings->setHoldingsShown(true);
    EXPECT_TRUE(shown.showTotalBox()->isChecked()) << "a change made elsewhere shows";
}

} // namespace
} // namespace zelora
