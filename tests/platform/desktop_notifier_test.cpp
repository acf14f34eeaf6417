// The desktop notifier against a notification service of the test's own: python3-dbusmock's
// notification_daemon template on a private session bus, never the machine's.
#include "platform/desktop_notifier.h"
#include "tests/support/notification_bus.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Generous: each wait is for work that takes well under a second on an idle machine.
constexpr int kWaitMs = 10000;

const QString kSummary = QStringLiteral("Altın Satış 2.960,75");
const QString kBody = QStringLiteral("en az 2.950,50 TL\n14:05");

class DesktopNotifierTest : public testing::Test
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

TEST_F(DesktopNotifierTest, SendsTheNoticeWithTheAppsNameIconAndDesktopEntry)
{
    ASSERT_EQ(bus->startNotificationService(), QString());
    const auto notifier = desktopNotifier(bus->connection().name());
    int undelivered = 0;
    const auto count = [&](const QString &) { ++undelivered; };
    notifier->notify(kSummary, kBody, count);
    // A body may be read as markup: its '<', '>' and '&' are sent as entities.
    notifier->notify(QStringLiteral("Euro Alış 50,2500"),
                     QStringLiteral("en çok 50,3000 TL\n<b>14:06</b> & "), count);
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
                                 "50,2500\" \"en çok 50,3000 TL\n&lt;b&gt;14:06&lt;/b&gt; &amp; \" "
                                 "[] {\"desktop-entry\": \"org.zelora.Zelora\"} -1"),
              }));
    // Both answers have come back by now or are about to: none is a failure.
    QTest::qWait(200);
    EXPECT_EQ(undelivered, 0);
}

TEST_F(DesktopNotifierTest, TellsWhenNoServiceTakesTheNotice)
{
    // A bus without the service (that activates none), and no bus at all.
    for (const QString &busName :
         {bus->connection().name(), QStringLiteral("no-such-connection")}) {
        SCOPED_TRACE(busName.toStdString());
        const auto notifier = desktopNotifier(busName);
        QStringList reasons;
        notifier->notify(kSummary, kBody, [&](const QString &reason) { reasons << reason; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reasons.isEmpty(); }, kWaitMs));
        QTest::qWait(50); // and only once
        ASSERT_EQ(reasons.size(), 1);
        EXPECT_FALSE(reasons.front().isEmpty());
    }
}

} // namespace
} // namespace zelora
