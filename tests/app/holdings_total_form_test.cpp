// The holdings' total on a real board window: at the left of the status line, inside its own box
// at 1x and 2x with nothing else of the board moved, read after the rows, dimmed with old prices,
// and shown as the settings say.
#include "app/holdings_view.h"
#include "scene/td2_object.h"
#include "scene/td2_scene.h"
#include "scene/td2_text.h"
#include "settings/settings_model.h"
#include "tests/app/clocked_form.h"
#include "tests/support/settings_home.h"

#include <QAccessible>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

Holding holding(std::string_view symbol, std::string_view amount,
                std::optional<std::string_view> cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

// The user of the issue: 12,5 g of gold and three çeyrek bought at 9.800 TL each, on a page that
// buys the gram at 2.950,52 and the çeyrek at 10.050,40.
const std::vector<Holding> kHoldings
    = {holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")};
const char *const kPage
    = "<script>var $altinData = ["
      R"({"sembolkisa":"EURTRY","alis":"50.2097","satis":"50.3102","yuzdedegisim":"0.12"},)"
      R"({"sembolkisa":"USDTRY","alis":"42.7769","satis":"42.8625","yuzdedegisim":"-0.3"},)"
      R"({"sembolkisa":"GLDGR","alis":"2950.52","satis":"2980.1","yuzdedegisim":"0.1"},)"
      R"({"sembolkisa":"CEYREKALTIN","alis":"10050.40","satis":"10200","yuzdedegisim":"0"})"
      "];</script>";
const QString kTotal = QStringLiteral("Varlık: 67.033 TL");
const QString kHint
    = QStringLiteral("12,5 gram Altın: 36.882 TL\n"
                     "3 adet Çeyrek Altın: 30.151 TL, maliyete göre +751 TL (+%2,6)");

class HoldingsOnTheBoard : public test::ClockedFormTest
{
protected:
    TD2Text *total() const
    {
        return static_cast<TD2Text *>(form->object(QStringLiteral("HoldingsText")));
    }
    void updateWithPage() { update({test::send(test::okReply(kPage))}); }
    // Every object's box but the total's, by name.
    QMap<QString, QRectF> otherBoxes() const
    {
        QMap<QString, QRectF> boxes;
        for (TD2Object *object : form->scene()->root()->findChildren<TD2Object *>()) {
            if (object != total())
                boxes.insert(object->objectName(), object->sceneRect());
        }
        return boxes;
    }
};

// Outside the total's box not one pixel changes as it appears, at either scale; inside it the
// total is drawn, and the widest status line leaves the box free.
TEST_F(HoldingsOnTheBoard, TheTotalDrawsInsideItsOwnBoxAndMovesNothingAt1xAnd2x)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_NO_FATAL_FAILURE(updateWithPage());
    ASSERT_NE(total(), nullptr);
    EXPECT_FALSE(total()->isVisible()) << "no holdings, no total";
    const QMap<QString, QRectF> before = otherBoxes();
    const QImage plain[] = {form->scene()->renderImage(1), form->scene()->renderImage(2)};

    form->holdingsView().setHoldings(kHoldings);
    EXPECT_TRUE(total()->isVisible());
    EXPECT_EQ(total()->text(), kTotal);
    EXPECT_EQ(otherBoxes(), before);
    const QRectF box = total()->sceneRect();
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage with = form->scene()->renderImage(scale);
        const QImage &without = plain[scale - 1];
        ASSERT_EQ(with.size(), without.size());
        const QRect scaled = QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect();
        int changedInside = 0;
        int changedOutside = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) == without.pixel(x, y))
                    continue;
                ++(scaled.contains(x, y) ? changedInside : changedOutside);
            }
        }
        EXPECT_EQ(changedOutside, 0);
        EXPECT_GT(changedInside, 20 * scale * scale) << "the total is drawn";
    }

    // The longest status line is drawn where the total is not: hiding it leaves the box as it was.
    auto *status = static_cast<TD2Text *>(form->object(QStringLiteral("StatusText")));
    status->setText(QStringLiteral("Bağlantı kuruluyor..."));
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QRect scaled = QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect();
        const QImage withStatus = form->scene()->renderImage(scale).copy(scaled);
        status->setVisible(false);
        const QImage withoutStatus = form->scene()->renderImage(scale).copy(scaled);
        status->setVisible(true);
        EXPECT_EQ(withStatus, withoutStatus);
    }
}

// The done-when case as a screen reader and the keyboard meet it: after the rows, before the
// status line, named by the total and described by its hint; dim with old prices.
TEST_F(HoldingsOnTheBoard, IsReadAfterTheRowsWithItsHintAndDimsWithOldPrices)
{
    form->holdingsView().setHoldings(kHoldings);
    EXPECT_EQ(total()->text(), QStringLiteral("Varlık: eksik")) << "before any page";
    ASSERT_NO_FATAL_FAILURE(updateWithPage());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(total());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), kTotal);
    EXPECT_EQ(face->text(QAccessible::Description), kHint);
    const QList<TD2Object *> chain = form->scene()->focusChain();
    const qsizetype at = chain.indexOf(total());
    ASSERT_GE(at, 1);
    EXPECT_EQ(chain.at(at - 1)->objectName(), QStringLiteral("GoldSymbolText"));
    EXPECT_EQ(chain.at(at + 1)->objectName(), QStringLiteral("StatusText"));

    now += std::chrono::seconds(151);
    ASSERT_NO_FATAL_FAILURE(update({test::send(test::notFoundReply())}));
    EXPECT_LT(total()->opacity(), 1.0) << "old prices, old total";
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("eski fiyat\n") + kHint);
    EXPECT_EQ(total()->text(), kTotal) << "a failed update keeps the total";
    ASSERT_NO_FATAL_FAILURE(updateWithPage());
    EXPECT_EQ(total()->opacity(), 1.0);
    EXPECT_TRUE(total()->hint().endsWith(QStringLiteral("\nDeğişim: 0 TL")))
        << total()->hint().toStdString();

    form->holdingsView().setShown(false);
    EXPECT_FALSE(total()->isVisible());
    EXPECT_FALSE(form->scene()->focusChain().contains(total()));
}

// Through the settings: the file's holdings at start, and each change of the page at once.
TEST(HoldingsFromSettings, TheFileAndEachChangeReachTheTotal)
{
    test::SettingsHome home;
    home.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
               "  <holdings>\r\n    <h1 amount=\"12.5\" symbol=\"GLDGR\"/>\r\n"
               "  </holdings>\r\n</config>\r\n");
    SettingsReporter reporter;
    test::ScriptedServer server {{test::send(test::okReply(kPage))}};
    const auto form = test::makeBoardWindow(
        {.host = server.hostPort(), .settings = &home, .reporter = &reporter});
    auto *total = form->object(QStringLiteral("HoldingsText"));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->isVisible());
    SettingsModel &settings = *form->settings();
    settings.setHoldings({storedHoldingFor(kHoldings[0]), storedHoldingFor(kHoldings[1])});
    EXPECT_EQ(form->holdingsView().holdings(), kHoldings);
    settings.setHoldingsShown(false);
    EXPECT_FALSE(total->isVisible());
    settings.setHoldingsShown(true);
    settings.setHoldings({});
    EXPECT_FALSE(total->isVisible());
}

} // namespace
