// The alert notifier against a notification service of the test's own: python3-dbusmock's
// notification_daemon template on a private session bus, never the machine's.
#include "app/alert_notifier.h"
#include "tests/support/notification_bus.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Generous: each wait is for work that takes well under a second on an idle machine.
constexpr int kWaitMs = 10000;

const AlertNotice kNotice {"Altın Satış 2.960,75", "en az 2.950,50 TL\n14:05",
                           "Altın Satış 2.960,75 (en az 2.950,50 TL, 14:05)"};

class AlertNotifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = test::NotificationBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        bus = std::make_unique<test::NotificationBus>();
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
    }

    std::unique_ptr<test::NotificationBus> bus;
};

TEST_F(AlertNotifierTest, SendsTheNoticeWithTheAppsNameIconAndDesktopEntry)
{
    ASSERT_EQ(bus->startNotificationService(), QString());
    AlertNotifier notifier(bus->connection());
    QSignalSpy undelivered(&notifier, &AlertNotifier::undelivered);
    notifier.notify(kNotice);
    notifier.notify({"Euro Alış 50,2500", "en çok 50,3000 TL\n14:06", "unused"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus->notifyCalls().size() == 2; }, kWaitMs))
        << bus->log().toStdString();
    // The mock writes each call's arguments in order: app name, replaces_id, icon, summary,
    // body, actions, hints, expire_timeout.
    EXPECT_EQ(bus->notifyCalls(),
              (QStringList {
                  QStringLiteral("Notify \"Zelora\" 0 \"org.zelora.Zelora\" \"Altın Satış "
                                 "2.960,75\" \"en az 2.950,50 TL\n14:05\" [] {\"desktop-entry\": "
                                 "\"org.zelora.Zelora\"} -1"),
                  QStringLiteral("Notify \"Zelora\" 0 \"org.zelora.Zelora\" \"Euro Alış "
                                 "50,2500\" \"en çok 50,3000 TL\n14:06\" [] {\"desktop-entry\": "
                                 "\"org.zelora.Zelora\"} -1"),
              }));
    // Both answers have come back by now or are about to: none is a failure.
    QTest::qWait(200);
    EXPECT_EQ(undelivered.count(), 0);
}

TEST_F(AlertNotifierTest, TellsWhenNoServiceTakesTheNotice)
{
    // A bus without the service (that activates none), and no bus at all.
    AlertNotifier withoutService(bus->connection());
    AlertNotifier withoutBus(QDBusConnection(QStringLiteral("no-such-connection")));
    for (AlertNotifier *notifier : {&withoutService, &withoutBus}) {
        QSignalSpy undelivered(notifier, &AlertNotifier::undelivered);
        notifier->notify(kNotice);
        ASSERT_TRUE(undelivered.count() == 1 || undelivered.wait(kWaitMs));
        ASSERT_EQ(undelivered.count(), 1);
        EXPECT_EQ(undelivered.at(0).at(0).value<AlertNotice>().line, kNotice.line);
        EXPECT_FALSE(undelivered.at(0).at(1).toString().isEmpty());
    }
}

} // namespace
} // namespace zelora
