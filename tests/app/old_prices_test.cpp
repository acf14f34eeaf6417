// Old prices look old: the nine price and indicator slots of the drawn window dim once the prices
// shown were read more than 150 s ago by the window's clock, and brighten with the next update.
#include "scene/td2_object.h"
#include "scene/td2_scene.h"
#include "tests/app/clocked_form.h"
#include "tests/support/fixtures.h"

#include <QAccessible>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zelora;

namespace {

const char *const kPriceSlots[] = {
    "EurBuyText",    "EurSellText", "EurSymbolText", "UsdBuyText",     "UsdSellText",
    "UsdSymbolText", "GoldBuyText", "GoldSellText",  "GoldSymbolText",
};

// The brightest channel of any pixel in the slot's box: the text's own colour where it is drawn.
int brightest(const QImage &frame, QRect box)
{
    int most = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            most = std::max({most, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    return most;
}

class OldPrices : public test::ClockedFormTest
{
protected:
    QRect box(const char *name) const
    {
        return form->object(QString::fromLatin1(name))->sceneRect().toRect();
    }

    QString description(const char *name) const
    {
        QAccessibleInterface *face
            = QAccessible::queryAccessibleInterface(form->object(QString::fromLatin1(name)));
        return face ? face->text(QAccessible::Description) : QStringLiteral("<none>");
    }
};

TEST_F(OldPrices, DimAfter150SecondsOnTheClockAndBrightenWithTheNextUpdate)
{
    const test::Reply good
        = {test::send(test::okReply(test::fixtureText("app/three_quotes.html")))};
    const test::Reply bad = {test::send(test::notFoundReply())};

    // The initial board is never old, however long nothing comes.
    const QImage initial = form->scene()->renderImage(1.0);
    now += std::chrono::hours(1);
    ASSERT_NO_FATAL_FAILURE(update(bad));
    for (const char *slot : kPriceSlots)
        EXPECT_EQ(initial.copy(box(slot)), form->scene()->renderImage(1.0).copy(box(slot))) << slot;

    ASSERT_NO_FATAL_FAILURE(update(good));
    const QImage fresh = form->scene()->renderImage(1.0);
    now += std::chrono::seconds(150);
    ASSERT_NO_FATAL_FAILURE(update(bad));
    for (const char *slot : kPriceSlots)
        EXPECT_EQ(fresh.copy(box(slot)), form->scene()->renderImage(1.0).copy(box(slot)))
            << slot << ": 150 s is not yet old";

    now += std::chrono::seconds(1);
    ASSERT_NO_FATAL_FAILURE(update(bad));
    for (Compositing compositing : {Compositing::Present, Compositing::Absent}) {
        form->scene()->setCompositing(compositing);
        const QImage old = form->scene()->renderImage(1.0);
        for (const char *slot : kPriceSlots) {
            SCOPED_TRACE(slot);
            const int before = brightest(fresh, box(slot));
            ASSERT_GT(before, 200) << "the fresh slot shows its text";
            EXPECT_LE(brightest(old, box(slot)) * 2, before);
            EXPECT_EQ(description(slot), "eski fiyat");
        }
    }
    form->scene()->setCompositing(Compositing::Present);
    EXPECT_EQ(description("StatusText").left(17), "Sunucu 404 yanıtı") << "the age is its own";

    // The next update brings the slots back exactly as they were.
    ASSERT_NO_FATAL_FAILURE(update(good));
    const QImage again = form->scene()->renderImage(1.0);
    for (const char *slot : kPriceSlots) {
        EXPECT_EQ(again.copy(box(slot)), fresh.copy(box(slot))) << slot;
        EXPECT_EQ(description(slot), "") << slot;
    }
}

} // namespace
