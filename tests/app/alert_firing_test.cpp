// Rules fired by the window's updates, as the user gets them: notifications to a mock service on
// a private session bus, or, with no service there, the status line's hint.
#include "app/alert_dispatch.h"
#include "tests/app/clocked_form.h"
#include "tests/support/notification_bus.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

// Generous: each wait is for work that takes well under a second on an idle machine.
constexpr int kWaitMs = 10000;

const AlertRule kGoldSellAtLeast {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5};
const AlertRule kEuroBuyAtMost {"EURTRY", AlertSide::Buy, AlertDirection::AtMost, 49.5};

// A page with the gram's sell price as the site writes it; the euro stays above its line.
test::Reply goldAt(const char *sell)
{
    const std::string page
        = std::string("<script>var $altinData = ["
                      "{\"sembolkisa\":\"EURTRY\",\"alis\":\"50.1000\",\"satis\":\"50.2000\","
                      "\"yuzdedegisim\":\"0\"},"
                      "{\"sembolkisa\":\"GLDGR\",\"alis\":\"2900.10\",\"satis\":\"")
        + sell + "\",\"yuzdedegisim\":\"0.5\"}];</script>";
    return {test::send(test::okReply(page))};
}

const test::Reply kFailure = {test::send(test::notFoundReply())};
const test::Reply kUnreadable = {test::send(test::okReply("<html>Piyasalar kapal\xc4\xb1</html>"))};

class AlertFiring : public test::ClockedFormTest
{
protected:
    void SetUp() override
    {
        if (const QString missing = test::NotificationBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(bus.startError().isEmpty()) << bus.startError().toStdString();
        test::ClockedFormTest::SetUp();
        form->alertDispatch().setNotificationBus(bus.connection().name());
        form->setAlertRules({kGoldSellAtLeast, kEuroBuyAtMost});
    }

    // The time the status line gives the last update ("Son Güncelleme 14:05").
    QString updateTime() const { return form->statusText().section(QLatin1Char(' '), 2); }
    QString statusHint() const
    {
        return QString::fromStdString(form->board().slot(BoardSlot::StatusText).hint);
    }

    test::NotificationBus bus;
};

TEST_F(AlertFiring, OnceForEachCrossingAndNeverFromUpdatesThatReadNoPrices)
{
    ASSERT_EQ(bus.startNotificationService(), QString());
    const QString notify = QStringLiteral(
        "Notify \"Zelora\" 0 \"org.zelora.Zelora\" \"Altın Satış %1\" \"en az 2.950,50 TL\n%2\" "
        "[] {\"desktop-entry\": \"org.zelora.Zelora\"} -1");
    QStringList expected;
    struct Step
    {
        const char *what;
        test::Reply reply;
        const char *fires; // the summary's price, or nothing
    };
    const Step steps[] = {
        {"the board before its first update is no price", kFailure, nullptr},
        {"below the line", goldAt("2900"), nullptr},
        {"a failure between", kFailure, nullptr},
        {"an unreadable page", kUnreadable, nullptr},
        {"crossing: the board's rounding", goldAt("2960.746"), "2.960,75"},
        {"staying", goldAt("2970"), nullptr},
        {"an unreadable page while on the side", kUnreadable, nullptr},
        {"back below re-arms", goldAt("2950.49"), nullptr},
        {"equal to the line is on its side", goldAt("2950.5"), "2.950,50"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        now += std::chrono::minutes(1);
        ASSERT_NO_FATAL_FAILURE(update(step.reply));
        if (step.fires)
            expected.append(notify.arg(QString::fromLatin1(step.fires), updateTime()));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return bus.notifyCalls().size() >= expected.size(); }, kWaitMs));
    }
    // A call that should not have come would have arrived by now with the ones that did.
    QTest::qWait(300);
    EXPECT_EQ(bus.notifyCalls(), expected);
    EXPECT_FALSE(statusHint().contains(QStringLiteral("Alarm"))) << "delivered alerts stay off it";
}

TEST_F(AlertFiring, OldPricesFireNothingAndTheNextFreshUpdateDoes)
{
    ASSERT_EQ(bus.startNotificationService(), QString());
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2900")));
    // The prices turn old under failed updates; however long, nothing is evaluated meanwhile.
    for (int i = 0; i < 3; ++i) {
        now += std::chrono::minutes(2);
        ASSERT_NO_FATAL_FAILURE(update(kFailure));
    }
    ASSERT_TRUE(form->refreshCycle().pricesOld());
    now += std::chrono::minutes(1);
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2951")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.notifyCalls().size() == 1; }, kWaitMs))
        << bus.log().toStdString();
    EXPECT_TRUE(bus.notifyCalls().at(0).contains(QStringLiteral("\"Altın Satış 2.951,00\"")));
}

// A rule added between updates fires from the next page read, not from the one shown; the rules
// kept keep their state.
TEST_F(AlertFiring, ARuleAddedLaterWaitsForTheNextPageRead)
{
    ASSERT_EQ(bus.startNotificationService(), QString());
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2960")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.notifyCalls().size() == 1; }, kWaitMs));
    form->setAlertRules(
        {kGoldSellAtLeast, {"GLDGR", AlertSide::Buy, AlertDirection::AtLeast, 2900}});
    ASSERT_NO_FATAL_FAILURE(update(kFailure));
    ASSERT_NO_FATAL_FAILURE(update(kUnreadable));
    QTest::qWait(300);
    ASSERT_EQ(bus.notifyCalls().size(), 1) << bus.log().toStdString();
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2960")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.notifyCalls().size() == 2; }, kWaitMs));
    EXPECT_TRUE(bus.notifyCalls().at(1).contains(
        QStringLiteral("\"Altın Alış 2.900,10\" \"en az 2.900,00 TL")))
        << bus.log().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(bus.notifyCalls().size(), 2) << "the sell rule stayed on its side";
}

// No service on the bus: the hint keeps the last alert under whatever else it tells.
TEST_F(AlertFiring, WithoutAServiceTheHintTellsTheLastAlert)
{
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2960")));
    const QString first
        = QStringLiteral("Alarm: Altın Satış 2.960,00 (en az 2.950,50 TL, %1)").arg(updateTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusHint().endsWith(first); }, kWaitMs))
        << statusHint().toStdString();
    EXPECT_TRUE(statusHint().startsWith(QStringLiteral("Son güncelleme: ")));

    now += std::chrono::minutes(1);
    ASSERT_NO_FATAL_FAILURE(update(kFailure));
    EXPECT_TRUE(statusHint().startsWith(QStringLiteral("Sunucu 404 yanıtı verdi\nFiyatlar: ")));
    EXPECT_TRUE(statusHint().endsWith(QLatin1Char('\n') + first)) << statusHint().toStdString();

    // A second alert takes the first one's place.
    now += std::chrono::minutes(1);
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2900")));
    now += std::chrono::minutes(1);
    ASSERT_NO_FATAL_FAILURE(update(goldAt("2955.5")));
    const QString second
        = QStringLiteral("Alarm: Altın Satış 2.955,50 (en az 2.950,50 TL, %1)").arg(updateTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusHint().endsWith(second); }, kWaitMs))
        << statusHint().toStdString();
    EXPECT_EQ(statusHint().count(QStringLiteral("Alarm: ")), 1) << statusHint().toStdString();
}

} // namespace
