// The refresh cycle with the TCMB provider, on a test clock against a loopback server that serves
// the bulletin: the wait the cycle arms its timer with around the bulletin's publication, and what
// it asks when that timer fires. No test waits for the wall clock.
#include "fetch/refresh_cycle.h"

#include "quote/board_keeper.h"
#include "sources/istanbul_time.h"
#include "sources/source_board.h"

#include "tests/support/scripted_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <memory>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::ScriptedServer;

// Generous: each wait is for a few loopback requests, milliseconds on an idle machine.
constexpr int kWaitMs = 30000;

// A real bulletin of 08.10.2020 (a Thursday), dated `date`.
std::string bulletinOf(QDate date)
{
    QFile file(QStringLiteral(ZELORA_TESTDATA "/sources/tcmb-today-2020-10-08.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray body = file.readAll();
    body.replace("Tarih=\"08.10.2020\"",
                 "Tarih=\"" + date.toString(u"dd.MM.yyyy").toLatin1() + '"');
    body.replace("Date=\"10/08/2020\"", "Date=\"" + date.toString(u"MM/dd/yyyy").toLatin1() + '"');
    return test::okReply(body.toStdString(), "text/xml");
}

std::string datedPath(QDate date)
{
    return date.toString(u"'/kurlar/'yyyyMM'/'ddMMyyyy'.xml'").toStdString();
}

std::chrono::system_clock::time_point inIstanbulAt(QDate date, QTime time)
{
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(istanbulTime(date, time).toMSecsSinceEpoch()));
}

// Keeps the board as the widget does from each provider's answer, and tells the status line.
class BulletinView : public RefreshView
{
public:
    bool sourceEnded(ProviderId id, const SourceRoundResult &result,
                     std::chrono::system_clock::time_point,
                     std::optional<std::chrono::system_clock::time_point>) override
    {
        ++rounds;
        const bool read = result.answered
            && applySourceAnswer(keeper.shownBoard(), id, result.answer, istanbulZone(),
                                 keeper.formats().display, "16:11");
        status = read ? keeper.board().slot(BoardSlot::StatusText).text : "no prices read";
        return read;
    }

    BoardKeeper keeper {{{makeDisplayFormat({}), makeParseFormat({})},
                         [](std::chrono::system_clock::time_point) { return UpdateTimes {}; }}};
    int rounds = 0;
    std::string status;
};

class BulletinCycle : public testing::Test
{
protected:
    // The cycle at `start`, its first ask sent by its own loader timer and answered.
    void startAt(QDate date, QTime time)
    {
        now = inIstanbulAt(date, time);
        RefreshIntervals intervals;
        intervals.loader = 1ms;
        cycle = std::make_unique<RefreshCycle>(
            view, RefreshEndpoints {server.hostPort(), server.hostPort(), server.hostPort()},
            [this] { return now; }, intervals);
        cycle->setProvider(ProviderId::Tcmb, server.hostPort());
        cycle->setWantedSymbols({"USDTRY", "EURTRY"});
        cycle->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.rounds == 1; }, kWaitMs));
    }

    // The moment the armed timer waits for comes: the test clock moves on by the timer's interval
    // and the timer's own event is delivered, so the cycle's automatic refresh runs as it would.
    void timerFires()
    {
        const QTimer &timer = cycle->refreshTimer();
        ASSERT_TRUE(timer.isActive());
        now += std::chrono::milliseconds(timer.interval());
        const int before = view.rounds;
        QTimerEvent due(timer.timerId());
        QCoreApplication::sendEvent(const_cast<QTimer *>(&timer), &due);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.rounds > before; }, kWaitMs));
    }

    std::chrono::milliseconds armed() const
    {
        EXPECT_TRUE(cycle->refreshTimer().isActive());
        return std::chrono::milliseconds(cycle->refreshTimer().interval());
    }

    ScriptedServer server {{test::send(test::notFoundReply())}};
    BulletinView view;
    std::chrono::system_clock::time_point now;
    std::unique_ptr<RefreshCycle> cycle;
};

TEST_F(BulletinCycle, OnAWeekdayItAsksEveryQuarterHourUntilTheDaysBulletinIsReadThenHourly)
{
    const QDate wednesday(2020, 10, 7);
    const QDate thursday(2020, 10, 8);
    server.route("/kurlar/today.xml", {test::send(bulletinOf(wednesday))});
    server.route(datedPath(QDate(2020, 10, 6)), {test::send(bulletinOf(QDate(2020, 10, 6)))});
    server.route(datedPath(wednesday), {test::send(bulletinOf(wednesday))});

    // 15:40, and Thursday's bulletin is not out yet: Wednesday's is read, and asked again soon.
    startAt(thursday, QTime(15, 40));
    EXPECT_EQ(view.status, "TCMB 07.10.2020");
    EXPECT_EQ(armed(), 15min);
    timerFires(); // 15:55, still Wednesday's
    EXPECT_EQ(armed(), 15min);
    EXPECT_EQ(server.requestCount("/kurlar/today.xml"), 2);
    // The bulletin before Wednesday's is read once, not at every ask.
    EXPECT_EQ(server.requestCount(datedPath(QDate(2020, 10, 6))), 1);

    server.route("/kurlar/today.xml", {test::send(bulletinOf(thursday))});
    timerFires(); // 16:10: Thursday's is out
    EXPECT_EQ(view.status, "TCMB 08.10.2020");
    EXPECT_EQ(armed(), 1h) << "the day's bulletin is read: no quarter-hourly ask in its hours";
    EXPECT_EQ(server.requestCount("/kurlar/today.xml"), 3);
    timerFires(); // 17:10
    EXPECT_EQ(armed(), 1h);
    EXPECT_EQ(view.status, "TCMB 08.10.2020");
}

TEST_F(BulletinCycle, OnASaturdayFridaysBulletinIsCurrentAndNothingExtraIsAsked)
{
    const QDate friday(2020, 10, 9);
    server.route("/kurlar/today.xml", {test::send(bulletinOf(friday))});
    server.route(datedPath(QDate(2020, 10, 8)), {test::send(bulletinOf(QDate(2020, 10, 8)))});

    // In the hours a weekday's bulletin comes out, yet no weekday's bulletin is due.
    startAt(QDate(2020, 10, 10), QTime(15, 45));
    EXPECT_EQ(view.status, "TCMB 09.10.2020");
    EXPECT_EQ(armed(), 1h);
    timerFires(); // 16:45
    EXPECT_EQ(view.status, "TCMB 09.10.2020") << "an unchanged bulletin is no error";
    EXPECT_EQ(armed(), 1h);
    EXPECT_EQ(server.requestCount("/kurlar/today.xml"), 2);
    EXPECT_EQ(server.requestCount("/kurlar/2020"), 1) << "the bulletin before, once";
}

} // namespace
} // namespace zelora
