// Choosing the rows: the rows page as a widget, a choice that shows at once and is saved, the rows
// read back at the next start, and the widest prices drawn inside their columns at 1x and 2x.
#include "app/source_choice.h"
#include "preferences/alerts_page.h"
#include "preferences/preferences_window.h"
#include "preferences/rows_page.h"
#include "quote/board_rows.h"
#include "resources/pictures.h"
#include "scene/td2_image.h"
#include "scene/td2_scene.h"
#include "scene/td2_text.h"
#include "settings/settings_model.h"
#include "sources/offered_instruments.h"
#include "tests/support/board_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

QStringList names(const QComboBox &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.itemText(i);
    return out;
}

TEST(RowsPage, ListsTheOfferedAndChosenInstrumentsByName)
{
    QTemporaryDir temp;
    SettingsReporter reporter;
    SettingsModel settings(temp.path(), reporter);
    settings.setRows({"EURTRY", "GBPTRY", "EURTRY"});
    RowsPage page(settings);
    // An instrument the widget has no name for is offered by the provider's own name (Altınkaynak's
    // "18 Ayar") and chosen by its code.
    page.setOffered({{"EURTRY", "Euro"}, {"TAMALTIN", "Tam Altın"}, {"P18", "18 Ayar"}});
    QSignalSpy chosen(&settings, &SettingsModel::changed);
    for (int row = 0; row < kRowCount; ++row) {
        SCOPED_TRACE(row + 1);
        QComboBox *list = page.rowList(row);
        // The label names the list to a screen reader and gives it its Alt key.
        const QList<QLabel *> labels = page.findChildren<QLabel *>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [list](QLabel *l) { return l->buddy() == list; });
        ASSERT_NE(label, labels.end());
        EXPECT_EQ((*label)->text(), QStringLiteral("&%1. satır").arg(row + 1));
        EXPECT_EQ(names(*list),
                  (QStringList {QStringLiteral("Euro"), QStringLiteral("Tam Altın"),
                                QStringLiteral("18 Ayar"), QStringLiteral("Sterlin")}));
    }
    EXPECT_EQ(page.rows(), (RowSymbols {"EURTRY", "GBPTRY", "EURTRY"}));
    EXPECT_EQ(chosen.count(), 0) << "filling the lists is no choice";

    page.show();
    QTest::keyClick(page.rowList(2), Qt::Key_Down);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(settings.rows(), (RowSymbols {"EURTRY", "GBPTRY", "TAMALTIN"}));
    QTest::keyClick(page.rowList(2), Qt::Key_Down);
    EXPECT_EQ(settings.rows(), (RowSymbols {"EURTRY", "GBPTRY", "P18"}));
    EXPECT_EQ(page.rowList(2)->currentText(), QStringLiteral("18 Ayar"));
}

const std::string kWidestPage = "<script>var $altinData = ["
                                "{\"sembolkisa\":\"EURTRY\",\"alis\":\"12345.6789\","
                                "\"satis\":\"12345.6789\",\"yuzdedegisim\":\"0.1\"},"
                                "{\"sembolkisa\":\"USDTRY\",\"alis\":\"42.95\","
                                "\"satis\":\"43.01\",\"yuzdedegisim\":\"0\"},"
                                "{\"sembolkisa\":\"TAMALTIN\",\"alis\":\"41234.5\","
                                "\"satis\":\"42345.678\",\"yuzdedegisim\":\"-1.25\"},"
                                "{\"sembolkisa\":\"GLDGR\",\"alis\":\"9999.99\","
                                "\"satis\":\"9999.99\",\"yuzdedegisim\":\"0.3\"}];</script>";

class ChosenRowsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QByteArray savedConfig() const { return home.bytes(); }

    std::unique_ptr<TZeloraForm> makeForm()
    {
        return test::makeBoardWindow(
            {.host = server.hostPort(), .settings = &home, .reporter = &reporter});
    }

    std::unique_ptr<TZeloraForm> shownForm()
    {
        auto form = makeForm();
        EXPECT_TRUE(test::showAfterFirstUpdate(*form));
        return form;
    }

    static TD2Text *text(TZeloraForm &form, const char *name)
    {
        return qobject_cast<TD2Text *>(form.object(QString::fromLatin1(name)));
    }

    test::SettingsHome home;
    SettingsReporter reporter;
    test::ScriptedServer server {{test::send(test::notFoundReply())}};
};

// Through the rows page: the board changes at once without a request, and the file keeps it.
TEST_F(ChosenRowsTest, AChoiceShowsAtOnceAndIsSaved)
{
    server.route("/altin/", {test::send(test::okReply(kWidestPage))});
    {
        auto form = shownForm();
        RowsPage page(*form->settings());
        page.setOffered(offeredInstruments(offeredSymbols(form->lastPage())));
        EXPECT_EQ(names(*page.rowList(1)),
                  (QStringList {QStringLiteral("Euro"), QStringLiteral("Dolar"),
                                QStringLiteral("Altın"), QStringLiteral("Tam Altın")}));
        page.show();
        QTest::keyClick(page.rowList(1), Qt::Key_Down);
        QTest::keyClick(page.rowList(1), Qt::Key_Down);

        EXPECT_EQ(text(*form, "UsdBuyText")->text(), QStringLiteral("41.234,50"));
        EXPECT_EQ(text(*form, "UsdSellText")->hint(), QStringLiteral("Tam Altın Satış"));
        EXPECT_EQ(text(*form, "UsdSymbolText")->text(), QStringLiteral("▼"));
        const auto *picture = qobject_cast<TD2Image *>(form->object(QStringLiteral("UsdImage")));
        EXPECT_EQ(picture->picturePath(), QString::fromLatin1(pictures::GoldCoin));
        EXPECT_EQ(picture->accessibleName(), QStringLiteral("Tam Altın"));
        EXPECT_EQ(server.requestCount("/altin/?rand="), 1);
        // Generous: the save is due half a second after the choice.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return savedConfig().contains("<board row2=\"TAMALTIN\"/>"); }, 10000))
            << savedConfig().data();
    }
    // The next start shows the saved rows from the first page on.
    auto again = makeForm();
    EXPECT_EQ(again->board().rowSymbols(), (RowSymbols {"EURTRY", "TAMALTIN", "GLDGR"}));
    EXPECT_EQ(text(*again, "UsdBuyText")->hint(), QStringLiteral("Tam Altın Alış"));
}

// After a read of Altınkaynak's two boards, the settings window offers its instruments: the known
// ones by their Turkish names, a code the widget does not know by the dealer's own name, chosen
// by its code; the alert editor offers the same.
TEST_F(ChosenRowsTest, TheSettingsWindowOffersWhatTheProvidersLastAnswerCarries)
{
    QFile currency(QStringLiteral(ZELORA_TESTDATA "/sources/altinkaynak-currency-2026-06-29.json"));
    ASSERT_TRUE(currency.open(QIODevice::ReadOnly));
    server.route("/public/Gold",
                 {test::send(test::okReply(
                     test::fixtureText(QStringLiteral("sources/altinkaynak-gold-new-codes.json")),
                     "application/json"))});
    server.route("/public/Currency",
                 {test::send(test::okReply(currency.readAll().toStdString(), "application/json"))});
    auto form = shownForm();
    applySourceChoice(form->refreshCycle(), {ProviderId::Altinkaynak, server.hostPort()}, 120);
    QSignalSpy read(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
    form->refreshCycle().RefreshQuotes();
    ASSERT_TRUE(read.wait(30000)); // generous: two loopback answers
    ASSERT_EQ(server.requestCount("/public/"), 2);

    form->openSettingsWindow();
    PreferencesWindow *window = form->preferencesWindow();
    ASSERT_NE(window, nullptr);
    QComboBox *list = window->rowsPage()->rowList(0);
    const QStringList listed = names(*list);
    ASSERT_EQ(listed.size(), 23) << listed.join(u'|').toStdString();
    EXPECT_EQ(listed.first(), QStringLiteral("Euro"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Euro")) << "the row's choice is kept";
    const qsizetype unknown = listed.indexOf(QStringLiteral("18 Ayar"));
    ASSERT_EQ(unknown, 14) << "after the 14 known instruments";
    EXPECT_EQ(list->itemData(int(unknown)).toString(), QStringLiteral("P18"));
    EXPECT_EQ(list->itemData(int(listed.indexOf(QStringLiteral("Çin Yuanı")))).toString(),
              QStringLiteral("CNYTRY"));

    window->alertsPage()->addButton()->click();
    AlertEditor *editor = window->alertsPage()->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(editor->instrumentField()->findData(QStringLiteral("P18")), 0);
    EXPECT_EQ(editor->instrumentField()->itemText(
                  editor->instrumentField()->findData(QStringLiteral("P18"))),
              QStringLiteral("18 Ayar"));
    editor->reject();
    window->close();
}

// A Tam coin over 40.000 TL and a currency at "12.345,6789": every digit stays inside its
// column with a gap before the next, at 1x and at 2x.
TEST_F(ChosenRowsTest, TheWidestPricesStayInsideTheirColumns)
{
    home.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
               "  <board row2=\"TAMALTIN\"/>\r\n</config>\r\n");
    server.route("/altin/", {test::send(test::okReply(kWidestPage))});
    auto form = shownForm();
    ASSERT_EQ(text(*form, "UsdSellText")->text(), QStringLiteral("42.345,68"));
    ASSERT_EQ(text(*form, "EurBuyText")->text(), QStringLiteral("12.345,6789"));

    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage frame = form->scene()->renderImage(scale);
        for (const char *row : {"Eur", "Usd", "Gold"}) {
            SCOPED_TRACE(row);
            const QRectF buy = text(*form, (std::string(row) + "BuyText").c_str())->geometry();
            const QRectF sell = text(*form, (std::string(row) + "SellText").c_str())->geometry();
            // The light grey and white of the prices, against the dark panel.
            const auto inkIn = [&](qreal from, qreal to) {
                int first = -1, last = -1;
                for (int x = qRound(from * scale); x < qRound(to * scale); ++x) {
                    for (int y = qRound(buy.top() * scale); y < qRound(buy.bottom() * scale); ++y) {
                        const QRgb p = frame.pixel(x, y);
                        if (qRed(p) > 0x90 && qGreen(p) > 0x90 && qBlue(p) > 0x90) {
                            first = first < 0 ? x : first;
                            last = x;
                            break;
                        }
                    }
                }
                return std::pair {first, last};
            };
            const auto [buyFirst, buyLast] = inkIn(buy.left(), sell.left());
            const auto [sellFirst, sellLast] = inkIn(sell.left(), sell.right() + 2);
            ASSERT_GE(buyFirst, 0);
            ASSERT_GE(sellFirst, 0);
            // Never cut at the box's edge, and a visible gap of at least 4 px before the sell
            // price and before the indicator.
            EXPECT_LE(buyLast, qRound((buy.right() - 4) * scale)) << buyLast;
            EXPECT_LE(sellLast, qRound((sell.right() - 4) * scale)) << sellLast;
            EXPECT_GE(sellFirst - buyLast, qRound(4 * scale));
        }
    }
}

} // namespace
} // namespace zelora
