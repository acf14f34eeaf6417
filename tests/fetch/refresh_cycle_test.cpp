#include "fetch/refresh_cycle.h"

#include "quote/board_keeper.h"

#include "tests/support/request_bytes.h"
#include "tests/support/scripted_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::kFixedHeaders;
using test::Reply;
using test::ScriptedServer;

// Generous: each wait is for local work that takes milliseconds on an idle machine.
constexpr int kWaitMs = 10000;

const QString kConnecting = QStringLiteral("board:Bağlantı kuruluyor...");
const QString kFailed = QStringLiteral("board:Hata Oluştu");
const std::string kQuotePage
    = R"(var $altinData = [{"sembolkisa":"USDTRY","alis":"3.5120","satis":"3.5190",)"
      R"("yuzdedegisim":"-0.31"}];)";

// The moment of each update, set by the test; no test waits for the wall clock. `monotonic` is the
// clock that only goes forward; advance() moves both, as time passing does.
struct TestClock
{
    std::chrono::system_clock::time_point now {std::chrono::hours(500000)};
    MonotonicTime monotonic {std::chrono::hours(3)};

    void advance(std::chrono::nanoseconds by)
    {
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
        monotonic += by;
    }
};

// Writes the status line's time as the clock's seconds, so that a test sees which moment was read.
BoardWriting testWriting()
{
    return {{makeDisplayFormat({}), makeParseFormat({})},
            [](std::chrono::system_clock::time_point moment) {
                const auto seconds
                    = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch());
                return UpdateTimes {"t" + std::to_string(seconds.count()),
                                    "moment " + std::to_string(seconds.count())};
            }};
}

// Keeps the board as the widget does, from what the cycle reports, and records what it is told, in
// order: each board it is then left with by its status.
class RecordingView : public RefreshView
{
public:
    void ShowBusy() override { calls << QStringLiteral("ShowBusy"); }
    void HideBusy() override { calls << QStringLiteral("HideBusy"); }
    void quoteRequested(const std::string &quoteHost) override
    {
        keeper.quoteRequested(quoteHost);
        recordBoard();
    }
    bool quoteEnded(const RequestResult &result,
                    std::optional<std::chrono::system_clock::time_point> heldUntil) override
    {
        const bool read = keeper.quoteEnded(result, heldUntil).has_value();
        recordBoard();
        return read;
    }
    void refreshedOffline() override
    {
        keeper.refreshedOffline();
        recordBoard();
    }
    void pricesAged(bool old) override { calls << (old ? QStringLiteral("old") : "fresh"); }

    const QuoteBoard &board() const { return keeper.board(); }

    BoardKeeper keeper {testWriting()};
    QStringList calls;

private:
    void recordBoard()
    {
        calls << QStringLiteral("board:")
                + QString::fromStdString(keeper.board().slot(BoardSlot::StatusText).text);
    }
};

std::string okPage(const std::string &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const Reply kCounterGif = {test::send("HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\nGIF89a")};

// A refresh cycle between two scripted servers, counting its quote completions.
struct Fixture
{
    Fixture(Reply quoteReply, Reply counterReply = kCounterGif, RefreshIntervals intervals = {})
        : quoteServer(std::move(quoteReply))
        , counterServer(std::move(counterReply))
        , cycle(std::make_unique<RefreshCycle>(
              view,
              RefreshEndpoints {quoteServer.hostPort(), counterServer.hostPort(),
                                QStringLiteral("site.example")},
              [this] { return clock.now; }, intervals))
    {
        QObject::connect(cycle.get(), &RefreshCycle::quoteCompleted, [this] { ++completions; });
        cycle->setHoldClock([this] { return clock.monotonic; });
    }

    bool refreshAndWait()
    {
        const int before = completions;
        cycle->RefreshQuotes();
        return QTest::qWaitFor([&] { return completions > before; }, kWaitMs)
            && QTest::qWaitFor([&] { return cycle->counterWorker()->isTerminated(); }, kWaitMs);
    }

    ScriptedServer quoteServer;
    ScriptedServer counterServer;
    RecordingView view;
    TestClock clock;
    std::unique_ptr<RefreshCycle> cycle;
    int completions = 0;
};

qint64 randOf(const std::string &request)
{
    static const QRegularExpression line(QStringLiteral("^GET /altin/\\?rand=(\\d+) HTTP/1.0\r\n"));
    const auto match = line.match(QString::fromStdString(request));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST(RefreshCycle, SendsCounterAndQuoteRequestsAndShowsThePage)
{
    Fixture f({test::send(okPage(kQuotePage))});
    f.clock.now += std::chrono::seconds(42);
    ASSERT_TRUE(f.refreshAndWait());

    // The board reaches the view once per change: connecting, then the page read.
    const QString updated = QStringLiteral("board:Son Güncelleme t1800000042");
    EXPECT_EQ(f.view.calls, (QStringList {"ShowBusy", kConnecting, updated, "HideBusy"}));
    EXPECT_EQ(f.view.board().slot(BoardSlot::UsdBuyText).text, "3,5120");
    EXPECT_EQ(f.view.board().slot(BoardSlot::StatusText).hint, "Son güncelleme: moment 1800000042");
    EXPECT_TRUE(f.cycle->refreshTimer().isActive());
    EXPECT_EQ(f.cycle->refreshTimer().interval(), 60000);

    const std::string quoteHost = "Host: " + f.quoteServer.hostPort().toStdString() + "\r\n";
    const auto quote = f.quoteServer.requests().at(0);
    const qint64 rand = randOf(quote);
    ASSERT_GE(rand, 0) << quote;
    EXPECT_LE(rand, 2147483646);
    EXPECT_EQ(quote,
              "GET /altin/?rand=" + std::to_string(rand) + " HTTP/1.0\r\n" + quoteHost
                  + kFixedHeaders + "\r\n");

    const std::string counterHost = "Host: " + f.counterServer.hostPort().toStdString() + "\r\n";
    EXPECT_EQ(f.counterServer.requests().at(0),
              "GET /swidget/zeloratakip.gif HTTP/1.0\r\n" + counterHost + kFixedHeaders
                  + "Referer: http://site.example/?ref=windows64\r\n\r\n");
    EXPECT_EQ(f.cycle->counterUrl(), f.counterServer.hostPort() + "/swidget/zeloratakip.gif");
}

TEST(RefreshCycle, AnyOtherOutcomeThan200ShowsTheErrorAndStopsTheBusyIndicator)
{
    const Reply replies[] = {
        {test::send(
            "HTTP/1.1 301 Moved Permanently\r\nLocation: /yeni/\r\nContent-Length: 0\r\n\r\n")},
        {test::send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")},
        {test::send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\ncut short")},
        {test::send("no status line at all\r\n")},
    };
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.front().bytes);
        Fixture f(reply);
        ASSERT_TRUE(f.refreshAndWait());
        EXPECT_EQ(f.view.calls, (QStringList {"ShowBusy", kConnecting, kFailed, "HideBusy"}));
    }

    // Nobody listening on the quote port: status 500 from the client, the same error here.
    int closedPort = 0;
    {
        ScriptedServer gone({});
        closedPort = gone.port();
    }
    ScriptedServer counter(kCounterGif);
    RecordingView view;
    RefreshCycle cycle(view,
                       {"127.0.0.1:" + QString::number(closedPort), counter.hostPort(),
                        QStringLiteral("site.example")});
    bool done = false;
    QObject::connect(&cycle, &RefreshCycle::quoteCompleted, [&] { done = true; });
    cycle.RefreshQuotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    EXPECT_EQ(view.calls, (QStringList {"ShowBusy", kConnecting, kFailed, "HideBusy"}));
}

TEST(RefreshCycle, PendingQuoteRequestIsNotSentTwice)
{
    Fixture f({test::hold(), test::send(okPage(kQuotePage))});
    f.cycle->RefreshQuotes();
    ASSERT_TRUE(f.quoteServer.waitForConnections(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->counterWorker()->isTerminated(); }, kWaitMs));
    const THTTPThread *pending = f.cycle->quoteWorker();

    f.view.calls.clear();
    f.cycle->RefreshQuotes(); // as "Güncelle" does
    // The counter had returned, so a new counter request goes out; the quote request does not:
    // a new one would have started here with a worker of its own.
    EXPECT_TRUE(f.counterServer.waitForConnections(2));
    EXPECT_EQ(f.cycle->quoteWorker(), pending);
    EXPECT_EQ(f.view.calls, QStringList {"ShowBusy"});
    EXPECT_TRUE(f.cycle->refreshTimer().isActive());

    f.quoteServer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    EXPECT_EQ(f.view.calls,
              (QStringList {"ShowBusy", "board:Son Güncelleme t1800000000", "HideBusy"}));
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
}

// The counter's answer is never read, so a counter host that hangs must not cost a single update.
TEST(RefreshCycle, HangingCounterNeverHoldsBackTheQuote)
{
    Fixture f({test::send(okPage(kQuotePage))}, {test::hold()});
    const THTTPThread *counter = nullptr;
    for (int refresh = 1; refresh <= 3; ++refresh) {
        SCOPED_TRACE(refresh);
        f.view.calls.clear();
        f.cycle->RefreshQuotes(); // as "Güncelle" and the periodic timer do
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == refresh; }, kWaitMs));
        EXPECT_EQ(f.view.calls,
                  (QStringList {"ShowBusy", kConnecting, "board:Son Güncelleme t1800000000",
                                "HideBusy"}));
        EXPECT_TRUE(f.cycle->refreshTimer().isActive());
        // Still the first counter request: no second one while it runs.
        if (counter) {
            EXPECT_EQ(f.cycle->counterWorker(), counter);
        }
        counter = f.cycle->counterWorker();
    }
    EXPECT_EQ(f.quoteServer.connectionCount(), 3);
    EXPECT_EQ(f.counterServer.connectionCount(), 1);

    // Releasing cancels the hanging request instead of waiting for it: the server holds its
    // answer, and the client's own limit for silence is 90 s, so only the cancel can end the
    // wait within the bound (which leaves a busy machine plenty of room).
    QElapsedTimer clock;
    clock.start();
    f.cycle.reset();
    EXPECT_LT(clock.elapsed(), kWaitMs);
}

TEST(RefreshCycle, EveryQuoteRequestDrawsANewRandomNumber)
{
    Fixture f({test::send(okPage(kQuotePage))});
    ASSERT_TRUE(f.refreshAndWait());
    ASSERT_TRUE(f.refreshAndWait());
    const auto requests = f.quoteServer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(randOf(requests[0]), randOf(requests[1]));
    EXPECT_NE(f.cycle->quoteUrl(), f.cycle->quoteUrl());
}

// A new source takes the next request, and the hint of a failure names the host that failed.
TEST(RefreshCycle, ChangedQuoteHostTakesTheNextRequest)
{
    Fixture f({test::send(okPage(kQuotePage))});
    ScriptedServer other({test::send(okPage(kQuotePage))});
    ASSERT_TRUE(f.refreshAndWait());
    const QString otherHost = QStringLiteral("http://") + other.hostPort();
    f.cycle->setQuoteHost(otherHost);
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_EQ(f.quoteServer.requests().size(), 1u);
    EXPECT_EQ(other.requests().size(), 1u);

    other.stopListening(); // refused at once: the host cannot be reached
    ASSERT_TRUE(f.refreshAndWait());
    const std::string hint = f.view.board().slot(BoardSlot::StatusText).hint;
    EXPECT_NE(hint.find(otherHost.toStdString()), std::string::npos) << hint;
}

TEST(RefreshCycle, LoaderTimerFiresOnceAfterStart)
{
    Fixture f({test::send(okPage(kQuotePage))});
    EXPECT_EQ(f.cycle->loaderTimer().interval(), 1000);
    EXPECT_FALSE(f.cycle->loaderTimer().isActive());
    const auto started = std::chrono::steady_clock::now();
    f.cycle->start();
    EXPECT_TRUE(f.cycle->loaderTimer().isActive());
    EXPECT_FALSE(f.cycle->refreshTimer().isActive());

    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    // A precise timer never fires early, so the request cannot arrive before its second.
    EXPECT_GE(f.quoteServer.requestLog().at(0).arrived - started, 1000ms);
    // Once: the loader timer has stopped itself, and the next refresh is a minute away.
    EXPECT_FALSE(f.cycle->loaderTimer().isActive());
    EXPECT_TRUE(f.cycle->refreshTimer().isActive());
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.counterServer.connectionCount() == 1; }, kWaitMs));
}

// Short intervals stand for the product's minute; the timer and its restart are the same.
TEST(RefreshCycle, RefreshTimerRefreshesOnItsOwnAndAManualRefreshPostponesIt)
{
    constexpr RefreshIntervals kQuick {1000ms, 200ms};
    Fixture quick({test::send(okPage(kQuotePage))}, kCounterGif, kQuick);
    quick.cycle->RefreshQuotes();
    // Two more refreshes that nobody asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quick.completions >= 3; }, kWaitMs));
    EXPECT_FALSE(quick.cycle->loaderTimer().isActive());
    quick.cycle->stopTimers();

    constexpr RefreshIntervals kSlow {1000ms, 1500ms};
    Fixture slow({test::send(okPage(kQuotePage))}, kCounterGif, kSlow);
    ASSERT_TRUE(slow.refreshAndWait());
    // Less than 1000 ms to go: unpostponed, the timer's refresh would come before `asked` + 1000.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.cycle->refreshTimer().remainingTime() < 1000; },
                                kWaitMs));
    const auto asked = std::chrono::steady_clock::now();
    slow.cycle->RefreshQuotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.completions == 3; }, kWaitMs));
    // Postponed, it comes a whole interval after the manual one (a coarse timer may be 5 % early).
    EXPECT_GE(slow.quoteServer.requestLog().at(2).arrived - asked, 1000ms);
}

TEST(RefreshCycle, ReleasingTheQuoteWorkerCancelsItAndNeverCompletesIt)
{
    Fixture f({test::hold(), test::send(okPage("late"))});
    f.cycle->RefreshQuotes();
    ASSERT_TRUE(f.quoteServer.waitForConnections(1));
    f.view.calls.clear();

    QElapsedTimer clock;
    clock.start();
    f.cycle->releaseQuoteWorker();
    // The server still holds its answer and the client's limit for silence is 90 s: only the
    // cancel can have ended the wait within the bound, generous for a busy machine.
    EXPECT_LT(clock.elapsed(), kWaitMs);
    EXPECT_EQ(f.cycle->quoteWorker(), nullptr);
    f.cycle.reset();

    // The worker has ended, so a completion it posted is queued already: deliver whatever is.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.view.calls.isEmpty());
    EXPECT_EQ(f.completions, 0);
}

// Times the main thread's share of a refresh: starting it, and handling its completion.
class MainThreadClock : public QObject
{
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && qobject_cast<THTTPThread *>(receiver))
            completionStart.start();
        return false;
    }
    QElapsedTimer completionStart;
};

TEST(RefreshCycle, NetworkNeverBlocksTheMainThread)
{
    // The quote is a page of 300 KB; the server holds it back until the test has seen the main
    // thread's event loop run while the request waits.
    const std::string page = std::string(300 * 1024, ' ') + kQuotePage;
    Fixture f({test::hold(), test::send(okPage(page))});

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    MainThreadClock clock;
    QCoreApplication::instance()->installEventFilter(&clock);
    qint64 completionNs = -1;
    QObject::connect(f.cycle.get(), &RefreshCycle::quoteCompleted,
                     [&] { completionNs = clock.completionStart.nsecsElapsed(); });

    QElapsedTimer refresh;
    refresh.start();
    f.cycle->RefreshQuotes();
    const qint64 refreshNs = refresh.nsecsElapsed();
    ticker.start();
    ASSERT_TRUE(f.quoteServer.waitForConnections(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, kWaitMs));
    EXPECT_FALSE(f.cycle->quoteWorker()->isTerminated()) << "the answer is still held";
    EXPECT_EQ(f.completions, 0);

    f.quoteServer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    ticker.stop();
    QCoreApplication::instance()->removeEventFilter(&clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->counterWorker()->isTerminated(); }, kWaitMs));
    EXPECT_EQ(f.view.board().slot(BoardSlot::UsdBuyText).text, "3,5120") << "the whole page";

    // The next refresh releases both finished workers before it starts new ones.
    refresh.restart();
    f.cycle->RefreshQuotes();
    const qint64 nextRefreshNs = refresh.nsecsElapsed();

    // Figures only: a bound on time would depend on the machine's speed.
    const double mainThreadMs = double(refreshNs + completionNs + nextRefreshNs) / 1e6;
    std::cout << "[ figures  ] main thread per refresh with a 300 KB page: " << mainThreadMs
              << " ms (start " << refreshNs / 1e6 << ", completion " << completionNs / 1e6
              << ", next start with release " << nextRefreshNs / 1e6 << ")\n";
}

// The desktop's triggers, on short intervals: each brings one refresh after its delay.
constexpr RefreshIntervals kQuickTriggers {1000ms, 60000ms, 300ms, 200ms};

std::string answer429(const std::string &retryAfter)
{
    return "HTTP/1.1 429 Too Many Requests\r\nRetry-After: " + retryAfter
        + "\r\nContent-Length: 0\r\n\r\n";
}

TEST(RefreshCycle, ResumeAndTheNetworkReturningRefreshOnceAfterTheirDelays)
{
    Fixture f({test::send(okPage(kQuotePage))}, kCounterGif, kQuickTriggers);

    auto asked = std::chrono::steady_clock::now();
    f.cycle->resumed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    // A precise wait is not needed: a coarse timer fires at most 5 % early.
    EXPECT_GE(f.quoteServer.requestLog().at(0).arrived - asked, 285ms);
    // The periodic timer counts again from this refresh.
    EXPECT_GT(f.cycle->refreshTimer().remainingTime(), 50000);

    // Only a return from being cut off counts: Unknown means no backend, and Online stays Online.
    for (Reachability before : {Reachability::Unknown, Reachability::Online}) {
        f.cycle->reachabilityChanged(before);
        f.cycle->reachabilityChanged(Reachability::Online);
        EXPECT_FALSE(f.cycle->triggerTimer().isActive());
    }
    for (Reachability before :
         {Reachability::Disconnected, Reachability::Local, Reachability::Site}) {
        f.cycle->reachabilityChanged(before);
        const int done = f.completions;
        asked = std::chrono::steady_clock::now();
        f.cycle->reachabilityChanged(Reachability::Online);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == done + 1; }, kWaitMs));
        EXPECT_GE(f.quoteServer.requestLog().at(size_t(done)).arrived - asked, 190ms);
    }

    // Waking up and the network's return together: one pending refresh, not two.
    const int done = f.completions;
    f.cycle->resumed();
    f.cycle->reachabilityChanged(Reachability::Disconnected);
    f.cycle->reachabilityChanged(Reachability::Online);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == done + 1; }, kWaitMs));
    EXPECT_FALSE(f.cycle->triggerTimer().isActive());
    EXPECT_EQ(f.quoteServer.connectionCount(), done + 1);
}

TEST(RefreshCycle, TriggersWhileAQuoteRequestRunsAreDropped)
{
    Fixture f({test::hold(), test::send(okPage(kQuotePage))}, kCounterGif, kQuickTriggers);
    f.cycle->RefreshQuotes();
    ASSERT_TRUE(f.quoteServer.waitForConnections(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->counterWorker()->isTerminated(); }, kWaitMs));
    const THTTPThread *quote = f.cycle->quoteWorker();
    const THTTPThread *counter = f.cycle->counterWorker();

    f.view.calls.clear();
    f.cycle->resumed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.cycle->triggerTimer().isActive(); }, kWaitMs));
    // Neither request went out again, and nothing waits to go out once the quote returns.
    EXPECT_EQ(f.cycle->quoteWorker(), quote);
    EXPECT_EQ(f.cycle->counterWorker(), counter);
    EXPECT_TRUE(f.view.calls.isEmpty());

    f.quoteServer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    EXPECT_FALSE(f.cycle->triggerTimer().isActive());
    EXPECT_EQ(f.cycle->quoteWorker(), quote);
}

TEST(RefreshCycle, OfflineAnAutomaticRefreshSendsNothingButTheUsersOwnSends)
{
    constexpr RefreshIntervals kQuickStart {50ms, 60000ms};
    Fixture f({test::send(okPage(kQuotePage))}, kCounterGif, kQuickStart);
    f.cycle->reachabilityChanged(Reachability::Disconnected);
    f.cycle->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.view.calls.isEmpty(); }, kWaitMs));
    // The indicator that turns from the start stops; the status tells why nothing came.
    EXPECT_EQ(f.view.calls, (QStringList {"HideBusy", kFailed}));
    EXPECT_EQ(f.view.board().slot(BoardSlot::StatusText).hint,
              "Ağ bağlantısı yok\nFiyatlar: henüz okunmadı");
    EXPECT_EQ(f.cycle->quoteWorker(), nullptr);
    EXPECT_EQ(f.cycle->counterWorker(), nullptr);
    EXPECT_TRUE(f.cycle->refreshTimer().isActive()) << "the next one asks the network again";

    f.view.calls.clear();
    ASSERT_TRUE(f.refreshAndWait()); // "Güncelle" or F5
    EXPECT_EQ(
        f.view.calls,
        (QStringList {"ShowBusy", kConnecting, "board:Son Güncelleme t1800000000", "HideBusy"}));
    EXPECT_EQ(f.counterServer.connectionCount(), 1);
}

// A server that trickles its answer for ever: the request fails at the whole answer's limit as any
// other does, and both F5 and the timer send the next one.
TEST(RefreshCycle, ATricklingServerFailsAtTheWholeAnswerLimitAndTheCycleGoesOn)
{
    RefreshIntervals ticking {1000ms, 300ms, 100ms, 100ms};
    ticking.wholeAnswer = 500ms;
    Fixture f({test::send(test::okHeadUntilClose()), test::endless("x", 50ms)}, kCounterGif,
              ticking);
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_EQ(f.view.board().slot(BoardSlot::StatusText).hint,
              "Sunucu yanıtı zamanında tamamlamadı\nFiyatlar: henüz okunmadı");
    ASSERT_TRUE(f.refreshAndWait()); // F5
    EXPECT_EQ(f.quoteServer.connectionCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions >= 3; }, kWaitMs))
        << "the timer sends the next request by itself";
}

TEST(RefreshCycle, AServerThatAsksToWaitHoldsTheAutomaticRefreshesOnly)
{
    constexpr RefreshIntervals kTicking {1000ms, 100ms, 100ms, 100ms};
    Fixture f({test::send(answer429("3600"))}, kCounterGif, kTicking);
    ASSERT_TRUE(f.refreshAndWait());
    ASSERT_EQ(f.cycle->heldUntil(), f.clock.now + std::chrono::hours(1));
    EXPECT_EQ(f.view.board().slot(BoardSlot::StatusText).hint,
              "Sunucu 429 yanıtı verdi\nFiyatlar: henüz okunmadı\nSonraki deneme: t1800003600");

    // The periodic timer, waking up and the network's return all keep quiet for the hour.
    int ticks = 0;
    QObject::connect(&f.cycle->refreshTimer(), &QTimer::timeout, [&] { ++ticks; });
    f.cycle->resumed();
    f.cycle->reachabilityChanged(Reachability::Disconnected);
    f.cycle->reachabilityChanged(Reachability::Online);
    f.clock.advance(std::chrono::minutes(59));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.cycle->triggerTimer().isActive(); }, kWaitMs));
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
    EXPECT_EQ(f.counterServer.connectionCount(), 1) << "the counter follows the quote's timing";

    // The user's own refresh goes out at once; the answer's own wait replaces the hour.
    f.quoteServer.route("/altin/", {test::send("HTTP/1.1 503 Busy\r\nRetry-After: 120\r\n\r\n")});
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_EQ(f.quoteServer.connectionCount(), 2);
    ASSERT_EQ(f.cycle->heldUntil(), f.clock.now + std::chrono::seconds(120));

    // Once the moment has come, the timer sends again by itself.
    f.quoteServer.route("/altin/", {test::send(okPage(kQuotePage))});
    f.clock.advance(std::chrono::seconds(120));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions >= 3; }, kWaitMs));
    EXPECT_EQ(f.view.board().slot(BoardSlot::UsdBuyText).text, "3,5120");
    EXPECT_EQ(f.cycle->heldUntil(), std::nullopt);
}

// The hour is counted by the monotonic clock: a wall clock set back two days does not stretch it,
// and choosing another quote source ends it at once.
TEST(RefreshCycle, AHoldEndsWithinAnHourHoweverTheWallClockMovesAndWithAnotherSource)
{
    constexpr RefreshIntervals kTicking {1000ms, 100ms, 100ms, 100ms};
    Fixture f({test::send(answer429("3600"))}, kCounterGif, kTicking);
    ASSERT_TRUE(f.refreshAndWait());
    ASSERT_TRUE(f.cycle->heldUntil());
    f.clock.now -= std::chrono::hours(48);
    f.clock.monotonic += std::chrono::minutes(59);
    int ticks = 0;
    QObject::connect(&f.cycle->refreshTimer(), &QTimer::timeout, [&] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, kWaitMs));
    EXPECT_EQ(f.quoteServer.connectionCount(), 1) << "still within the hour";

    f.quoteServer.route("/altin/", {test::send(answer429("3600"))});
    f.clock.monotonic += std::chrono::minutes(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions >= 2; }, kWaitMs))
        << "the hour is over by the monotonic clock, though the wall clock says 47 h ago";
    EXPECT_EQ(f.quoteServer.connectionCount(), 2);

    // Held again for an hour; another source is asked at the next tick.
    ScriptedServer other({test::send(okPage(kQuotePage))});
    f.cycle->setQuoteHost(other.hostPort());
    EXPECT_EQ(f.cycle->heldUntil(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions >= 3; }, kWaitMs));
    EXPECT_EQ(other.connectionCount(), 1);
    EXPECT_EQ(f.view.board().slot(BoardSlot::UsdBuyText).text, "3,5120");
}

TEST(RefreshCycle, PricesTurnOldByTheClockAndFreshWithTheNextUpdate)
{
    Fixture f({test::send(test::notFoundReply())});
    // No prices yet: the initial board is never old, however long the failures go on.
    ASSERT_TRUE(f.refreshAndWait());
    f.clock.now += std::chrono::hours(5);
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_FALSE(f.view.calls.contains("old"));

    f.quoteServer.route("/altin/", {test::send(okPage(kQuotePage))});
    ASSERT_TRUE(f.refreshAndWait());
    f.quoteServer.route("/altin/", {test::send(test::notFoundReply())});
    f.clock.now += std::chrono::seconds(150);
    f.view.calls.clear();
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_FALSE(f.cycle->pricesOld()) << "150 s is not more than 150 s";
    f.clock.now += std::chrono::seconds(1);
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_TRUE(f.cycle->pricesOld());
    EXPECT_EQ(f.view.calls.count("old"), 1);

    // The next update ends it.
    f.quoteServer.route("/altin/", {test::send(okPage(kQuotePage))});
    f.view.calls.clear();
    ASSERT_TRUE(f.refreshAndWait());
    EXPECT_FALSE(f.cycle->pricesOld());
    EXPECT_TRUE(f.view.calls.contains("fresh"));
}

TEST(RefreshCycle, OneTimerWakesTheAgeCheckWithoutARefresh)
{
    RefreshIntervals shortAge;
    shortAge.pricesOld = 300ms;
    Fixture f({test::send(okPage(kQuotePage))}, kCounterGif, shortAge);
    ASSERT_TRUE(f.refreshAndWait());
    f.view.calls.clear();
    // The clock is the test's: it moves on; the timer only says when to look at it.
    f.clock.now += 301ms;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->pricesOld(); }, kWaitMs));
    EXPECT_EQ(f.view.calls, QStringList {"old"});
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
}

} // namespace
} // namespace zelora
