// Alert rules in the window: the rules the settings file gives it at start-up, and the "Alarmlar"
// page that lists them as sentences and adds, edits and removes them, saved at once.
#include "preferences/alerts_page.h"
#include "preferences/preferences_window.h"
#include "quote/instrument_names.h"
#include "settings/settings_model.h"
#include "tests/support/board_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_server.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Builds a board window over a settings home with its own file, a reporter that collects the
// settings messages, and a scripted server that answers its one request with a not-found reply.
class AlertRulesFormTest : public testing::Test
{
protected:
    // Every test here writes or reads the settings file, so an invalid home stops the test at
    // once.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString directory() const { return home.directory(); }
    QString file() const { return home.file(); }
    void writeConfig(const QByteArray &bytes) const { home.write(bytes); }
    QByteArray savedConfig() const { return home.bytes(); }
    // With withSettings false, the window gets a null settings pointer but shares the same
    // reporter, so reporter lines pile up across both windows.
    std::unique_ptr<TZeloraForm> makeForm(bool withSettings = true)
    {
        return test::makeBoardWindow({.host = server.hostPort(),
                                      .settings = withSettings ? &home : nullptr,
                                      .reporter = &reporter});
    }

    test::SettingsHome home;
    SettingsReporter reporter;
    test::ScriptedServer server {{test::send(test::notFoundReply())}};
};

// Matches entry a3 of kRulesFile: side "alis" is read as Buy and "below" as AtMost.
const AlertRule kDollar34 {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 34.25};

// The line ends are CRLF and the indent is two spaces; the byte slices compared against the saved
// file depend on both. a1 and a3 can be read, while a2's price "abc" cannot.
const QByteArray kRulesFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                              "  <alerts>\r\n"
                              "    <a1 side=\"satis\" above=\"2950.5\" symbol=\"GLDGR\"/>\r\n"
                              "    <a2 side=\"alis\" above=\"abc\" symbol=\"USDTRY\"/>\r\n"
                              "    <a3 side=\"alis\" below=\"34.25\" symbol=\"USDTRY\"/>\r\n"
                              "  </alerts>\r\n</config>\r\n";

// The usable rules reach the window; the unreadable one is told once and stays in the file.
TEST_F(AlertRulesFormTest, StartUpPassesTheUsableRulesAndTellsTheOthersOnce)
{
    writeConfig(kRulesFile);
    auto form = makeForm();
    // Rules come in file order with a2 left out; a1's "satis" is read as Sell and "above" as
    // AtLeast.
    EXPECT_EQ(form->alertRules(),
              (std::vector<AlertRule> {
                  {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5},
                  {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 34.25},
              }));
    // The message quotes the entry's attributes in file order and gives the refusal's reason.
    EXPECT_EQ(reporter.lines(),
              QStringList {
                  "zelora: alert rule alerts/a2 (side=\"alis\" above=\"abc\" symbol=\"USDTRY\") in "
                  "the settings file cannot be used (the price is not a decimal number above zero); "
                  "it is ignored"});
    // The window is destroyed before the file is read back; the whole alerts block, unreadable a2
    // included, must still be there byte for byte.
    form.reset();
    // The slice runs from the two-space "<alerts>" line up to "</config>", so it includes the
    // closing "</alerts>" line and its CRLF.
    const qsizetype from = kRulesFile.indexOf("  <alerts>");
    const QByteArray alerts = kRulesFile.mid(from, kRulesFile.indexOf("</config>") - from);
    EXPECT_TRUE(savedConfig().contains(alerts)) << savedConfig().toStdString();

    // A window without a settings file (a snapshot's) reads no rules.
    EXPECT_TRUE(makeForm(false)->alertRules().empty());
    // The second window, which has no settings, adds no line, so only the first window's one line
    // remains.
    EXPECT_EQ(reporter.lines().size(), 1);
}

// Builds a stored entry that could not become a rule: its raw attributes and the reason are kept,
// and its name is always a2.
StoredAlert unreadable(QList<ConfigAttribute> attributes, AlertRefusal refusal)
{
    StoredAlert alert;
    alert.name = QStringLiteral("a2");
    alert.attributes = std::move(attributes);
    alert.refusal = refusal;
    return alert;
}

// 2950.5 is shown as "2.950,50" and 34.125 as "34,1250", as the sentence test shows.
const AlertRule kGold {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5};
const AlertRule kDollar {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 34.125};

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

// Opens the editor, fills it and saves; the editor stays open when it refuses.
AlertEditor *fillEditor(AlertsPage &page, QPushButton *opener, const QString &instrument, int side,
                        int direction, const QString &price)
{
    // Side and direction are combo indexes: side 0 is Alış (Buy) and 1 is Satış (Sell); direction
    // 0 is "en az" (AtLeast) and 1 is "en çok" (AtMost).
    opener->click();
    AlertEditor *editor = page.editor();
    EXPECT_NE(editor, nullptr);
    if (!editor)
        return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->instrumentField()->setEditText(instrument);
    editor->sideField()->setCurrentIndex(side);
    editor->directionField()->setCurrentIndex(direction);
    editor->priceField()->setText(price);
    editor->saveButton()->click();
    // A null result means the save was accepted and the editor closed; a non-null result is the
    // editor that is still open after a refusal.
    return page.editor();
}

// The page over a settings model of its own, holding `alerts` from the start.
class AlertsPageTest : public testing::Test
{
protected:
    SettingsModel &settingsWith(const std::vector<StoredAlert> &alerts)
    {
        // Each call makes a new model in the temporary directory and seeds it with the given
        // entries.
        settings = std::make_unique<SettingsModel>(temp.path(), reporter);
        settings->setAlerts(alerts);
        return *settings;
    }

    QTemporaryDir temp;
    SettingsReporter reporter;
    std::unique_ptr<SettingsModel> settings;
};

TEST_F(AlertsPageTest, ListsEachRuleAsASentenceAndTheUnreadableOnesAsSuch)
{
    AlertsPage page(settingsWith(
        {storedAlertFor(kGold), storedAlertFor(kDollar),
         unreadable({{QStringLiteral("side"), QStringLiteral("x")}}, AlertRefusal::Side),
         storedAlertFor({"XU100", AlertSide::Buy, AlertDirection::AtLeast, 10500})}));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QStringList sentences = {
        QStringLiteral("Altın satış en az 2.950,50 TL"),
        QStringLiteral("Dolar alış en çok 34,1250 TL"),
        QStringLiteral("Okunamayan alarm (sembol kullanılamıyor): side=\"x\""),
        QStringLiteral("XU100 alış en az 10.500,00 TL"),
    };
    EXPECT_EQ(itemTexts(*page.list()), sentences);
    EXPECT_EQ(spokenItems(*page.list()), sentences);

    EXPECT_TRUE(page.addButton()->isEnabled());
    EXPECT_FALSE(page.editButton()->isEnabled()) << "nothing is selected";
    EXPECT_FALSE(page.removeButton()->isEnabled());
    page.list()->setCurrentRow(1);
    EXPECT_TRUE(page.editButton()->isEnabled());
    EXPECT_TRUE(page.removeButton()->isEnabled());

    // Filled to kMaxAlertRules with copies of one rule, the page disables Add; Edit stays disabled
    // because no row is selected yet.
    AlertsPage full(settingsWith(std::vector<StoredAlert>(kMaxAlertRules, storedAlertFor(kGold))));
    EXPECT_FALSE(full.addButton()->isEnabled()) << "twenty rules are the most";
    EXPECT_FALSE(full.editButton()->isEnabled());
}

// Adding, refusing a price beside its field, editing an unreadable rule and removing: each
// change reaches the settings at once.
TEST_F(AlertsPageTest, AddsEditsAndRemovesRules)
{
    // The only entry is unreadable because of its price, and it is edited later in the test.
    AlertsPage page(settingsWith({unreadable({{QStringLiteral("side"), QStringLiteral("alis")},
                                              {QStringLiteral("above"), QStringLiteral("abc")},
                                              {QStringLiteral("symbol"), QStringLiteral("CEYREKALTIN")}},
                                             AlertRefusal::Price)}));
    // Each accepted save or removal must raise changed exactly once; a refusal must not raise it.
    QSignalSpy changed(settings.get(), &SettingsModel::changed);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // "1,2,3" has two commas and cannot be read as a price.
    AlertEditor *editor = fillEditor(page, page.addButton(), QStringLiteral("Altın"), 1, 0,
                                     QStringLiteral("1,2,3"));
    ASSERT_NE(editor, nullptr) << "a price that cannot be read is refused";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(editor->priceMessage()->isVisible());
    EXPECT_TRUE(
        editor->priceMessage()->text().startsWith(QStringLiteral("Fiyat okunamadı: \"1,2,3\"")))
        << editor->priceMessage()->text().toStdString();
    // The refusal text is also the field's accessible description, so a screen reader hears why
    // the save was refused.
    EXPECT_EQ(editor->priceField()->accessibleDescription(), editor->priceMessage()->text());
    EXPECT_FALSE(editor->instrumentMessage()->isVisible());
    // Turkish grouping: "2.950,50" is read as 2950.5.
    editor->priceField()->setText(QStringLiteral("2.950,50"));
    editor->saveButton()->click();
    EXPECT_EQ(page.editor(), nullptr);
    ASSERT_EQ(changed.count(), 1);
    // usableAlertRules leaves out the unreadable entry, so only the new rule counts, both on the
    // page and in the model.
    EXPECT_EQ(usableAlertRules(page.alerts()), std::vector<AlertRule> {kGold});
    EXPECT_EQ(usableAlertRules(settings->alerts()), std::vector<AlertRule> {kGold});
    EXPECT_EQ(page.list()->selectedItems(), QList {page.list()->item(1)})
        << "the new rule is selected";

    // The unreadable rule opens with what could be read from it.
    page.list()->setCurrentRow(0);
    page.editButton()->click();
    editor = page.editor();
    ASSERT_NE(editor, nullptr);
    // The editor is filled from the raw attributes: CEYREKALTIN shows as "Çeyrek Altın", "alis" as
    // Alış and "above" as "en az", and the unreadable price text is kept as it is.
    EXPECT_EQ(editor->instrumentField()->currentText(), QStringLiteral("Çeyrek Altın"));
    EXPECT_EQ(editor->sideField()->currentText(), QStringLiteral("Alış"));
    EXPECT_EQ(editor->directionField()->currentText(), QStringLiteral("en az"));
    EXPECT_EQ(editor->priceField()->text(), QStringLiteral("abc"));
    // A point decimal is accepted too; the rule is saved at row 0, so the list order stays the
    // same.
    editor->priceField()->setText(QStringLiteral("4875.25"));
    editor->directionField()->setCurrentIndex(1);
    editor->saveButton()->click();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(itemTexts(*page.list()),
              (QStringList {QStringLiteral("Çeyrek Altın alış en çok 4.875,25 TL"),
                            QStringLiteral("Altın satış en az 2.950,50 TL")}));

    // Any symbol may be typed; one no row could show is refused beside its field.
    editor = fillEditor(page, page.addButton(), QString(33, QLatin1Char('X')), 0, 0,
                        QStringLiteral("2950.5"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->instrumentMessage()->isVisible());
    EXPECT_EQ(editor->instrumentField()->accessibleDescription(),
              editor->instrumentMessage()->text());
    // Only the instrument is corrected; side 0, direction 0 and the price stay as filled, which
    // gives Buy AtLeast 2950.5.
    editor->instrumentField()->setEditText(QStringLiteral("XU100"));
    editor->saveButton()->click();
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(page.alerts().back().rule,
              (AlertRule {"XU100", AlertSide::Buy, AlertDirection::AtLeast, 2950.5}));

    // Row 1 is the gold rule; once it is removed, the XU100 rule moves up into row 1 and becomes
    // the selection.
    page.list()->setCurrentRow(1);
    page.removeButton()->click();
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(itemTexts(*page.list()),
              (QStringList {QStringLiteral("Çeyrek Altın alış en çok 4.875,25 TL"),
                            QStringLiteral("XU100 alış en az 2.950,50 TL")}));
    EXPECT_EQ(page.list()->selectedItems(), QList {page.list()->item(1)})
        << "the next rule is selected";
}

// The editor names every instrument the widget knows, then what the provider carries beyond
// them by its own names; a rule keeps the code, and opens again under that name.
TEST_F(AlertsPageTest, OffersTheProvidersOtherInstrumentsByTheirOwnNamesAndKeepsTheirCodes)
{
    AlertsPage page(settingsWith({}));
    // GLDGR is already a known instrument, so only P18 and AUDTRY are added, which gives the count
    // of known instruments plus 2.
    page.setOffered({{"GLDGR", "Altın"}, {"P18", "18 Ayar"}, {"AUDTRY", "Avustralya Doları"}});
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.addButton()->click();
    AlertEditor *editor = page.editor();
    ASSERT_NE(editor, nullptr);
    QStringList listed;
    for (int i = 0; i < editor->instrumentField()->count(); ++i)
        listed << editor->instrumentField()->itemText(i);
    ASSERT_EQ(listed.size(), qsizetype(knownInstruments().size()) + 2);
    EXPECT_EQ(listed.first(), QStringLiteral("Euro"));
    EXPECT_EQ(listed.mid(listed.size() - 2),
              (QStringList {QStringLiteral("18 Ayar"), QStringLiteral("Avustralya Doları")}));
    editor->reject();

    // The provider's name is turned back into its code P18, and "4.810" is read as 4810 because
    // the point groups thousands.
    ASSERT_EQ(fillEditor(page, page.addButton(), QStringLiteral("18 Ayar"), 0, 0,
                         QStringLiteral("4.810")),
              nullptr);
    EXPECT_EQ(usableAlertRules(settings->alerts()),
              (std::vector<AlertRule> {{"P18", AlertSide::Buy, AlertDirection::AtLeast, 4810}}));
    page.list()->setCurrentRow(0);
    page.editButton()->click();
    ASSERT_NE(page.editor(), nullptr);
    EXPECT_EQ(page.editor()->instrumentField()->currentText(), QStringLiteral("18 Ayar"));
    page.editor()->reject();
}

// Through the settings window: the page is a tab, and each change reaches the window's rules at
// once and the file a moment later.
TEST_F(AlertRulesFormTest, ThePageSavesEachChangeAndPassesTheUsableRules)
{
    writeConfig(kRulesFile);
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The preferences window is created on this call and then found among the form's children.
    form->openSettingsWindow();
    PreferencesWindow *window = form->preferencesWindow();
    ASSERT_NE(window, nullptr);
    auto *page = window->findChild<AlertsPage *>();
    ASSERT_NE(page, nullptr);
    auto *pages = window->findChild<QTabWidget *>();
    EXPECT_EQ(pages->tabText(pages->indexOf(page)), QStringLiteral("Alarmlar"));
    pages->setCurrentWidget(page);
    // Rows follow the file order: a1, the unreadable a2, then a3.
    EXPECT_EQ(page->list()->count(), 3);
    EXPECT_TRUE(page->list()->item(1)->text().startsWith(QStringLiteral("Okunamayan alarm")));

    page->list()->setCurrentRow(0);
    // Removing row 0 (a1, gold) leaves only the dollar rule as usable.
    page->removeButton()->click();
    EXPECT_EQ(form->alertRules(), (std::vector<AlertRule> {kDollar34}));
    // The unreadable a2 keeps its name; the readable rule takes the first one left free.
    const QByteArray afterRemoval = "  <alerts>\r\n"
                                    "    <a2 side=\"alis\" above=\"abc\" symbol=\"USDTRY\"/>\r\n"
                                    "    <a1 side=\"alis\" below=\"34.25\" symbol=\"USDTRY\"/>\r\n"
                                    "  </alerts>\r\n";
    // Generous: the save is due half a second after the change.
    const auto savedWith = [this](const QByteArray &part) {
        // Polls the file for up to ten seconds until the expected bytes show up.
        return QTest::qWaitFor([&] { return savedConfig().contains(part); }, 10000);
    };
    EXPECT_TRUE(savedWith(afterRemoval)) << savedConfig().toStdString();

    // Buy AtMost 2950.5 is added and saved as a3, because the names a1 and a2 are both taken.
    ASSERT_EQ(fillEditor(*page, page->addButton(), QStringLiteral("Dolar"), 0, 1,
                         QStringLiteral("2950.5")),
              nullptr);
    EXPECT_EQ(form->alertRules(),
              (std::vector<AlertRule> {
                  kDollar34, {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 2950.5}}));
    EXPECT_TRUE(savedWith("    <a3 side=\"alis\" below=\"2950.5\" symbol=\"USDTRY\"/>\r\n"))
        << savedConfig().toStdString();

    // Removing every rule leaves the file as it would be without them.
    for (int left = 3; left > 0; --left) {
        page->list()->setCurrentRow(0);
        page->removeButton()->click();
    }
    EXPECT_TRUE(form->alertRules().empty());
    // The wait ends only when the word "alerts" is gone from the file, so the empty block must be
    // dropped as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !savedConfig().contains("alerts"); }, 10000))
        << savedConfig().toStdString();
}

} // namespace
} // namespace zelora
