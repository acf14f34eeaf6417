#include "fetch/refresh_cycle.h"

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
using test::Reply;
using test::ScriptedServer;

// Generous: each wait is for local work that takes milliseconds on an idle machine.
constexpr int kWaitMs = 10000;

const QString kConnecting = QStringLiteral("status:Bağlantı kuruluyor...");
const QString kFailed = QStringLiteral("status:Hata Oluştu");
const std::string kFixedHeaders = "Keep-Alive: 300\r\n"
                                  "Connection: keep-alive\r\n"
                                  "User-Agent: Mozilla/4.0 (compatible; Synapse)\r\n";

// Records what the refresh cycle does to the window, in order.
class RecordingView : public RefreshView
{
public:
    void ShowBusy() override { calls << QStringLiteral("ShowBusy"); }
    void HideBusy() override { calls << QStringLiteral("HideBusy"); }
    void setStatusText(const QString &text) override { calls << QStringLiteral("status:") + text; }
    void setStatusHint(const QString &text) override { hint = text; }
    PageOutcome ProcessQuotePage(const QByteArray &body, const QDateTime &) override
    {
        calls << QStringLiteral("page");
        page = QByteArray(body.constData(), body.size()); // the worker frees its own bytes
        return PageOutcome::Updated;
    }

    QStringList calls;
    QByteArray page;
    QString hint;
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
    Fixture(Reply quoteReply, Reply counterReply = kCounterGif)
        : quoteServer(std::move(quoteReply))
        , counterServer(std::move(counterReply))
        , cycle(std::make_unique<RefreshCycle>(view,
                                               RefreshEndpoints {quoteServer.hostPort(),
                                                                 counterServer.hostPort(),
                                                                 QStringLiteral("site.example")}))
    {
        QObject::connect(cycle.get(), &RefreshCycle::quoteCompleted, [this] { ++completions; });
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
    Fixture f({test::send(okPage("var $altinData = [];"))});
    ASSERT_TRUE(f.refreshAndWait());

    EXPECT_EQ(f.view.calls, (QStringList {"ShowBusy", kConnecting, "page", "HideBusy"}));
    EXPECT_EQ(f.view.page, "var $altinData = [];");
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
    Fixture f({test::hold(), test::send(okPage("late"))});
    f.cycle->RefreshQuotes();
    ASSERT_TRUE(f.quoteServer.waitForConnections(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->counterWorker()->isTerminated(); }, kWaitMs));
    const THTTPThread *pending = f.cycle->quoteWorker();

    f.view.calls.clear();
    f.cycle->RefreshQuotes(); // as "Güncelle" does
    // The counter had returned, so a new counter request goes out; the quote request does not.
    EXPECT_TRUE(f.counterServer.waitForConnections(2));
    QTest::qWait(200);
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
    EXPECT_EQ(f.cycle->quoteWorker(), pending);
    EXPECT_EQ(f.view.calls, QStringList {"ShowBusy"});
    EXPECT_TRUE(f.cycle->refreshTimer().isActive());

    f.quoteServer.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    EXPECT_EQ(f.view.calls, (QStringList {"ShowBusy", "page", "HideBusy"}));
}

// The counter's answer is never read, so a counter host that hangs must not cost a single update.
TEST(RefreshCycle, HangingCounterNeverHoldsBackTheQuote)
{
    Fixture f({test::send(okPage("page"))}, {test::hold()});
    const THTTPThread *counter = nullptr;
    for (int refresh = 1; refresh <= 3; ++refresh) {
        SCOPED_TRACE(refresh);
        f.view.calls.clear();
        f.cycle->RefreshQuotes(); // as "Güncelle" and the periodic timer do
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == refresh; }, kWaitMs));
        EXPECT_EQ(f.view.calls, (QStringList {"ShowBusy", kConnecting, "page", "HideBusy"}));
        EXPECT_TRUE(f.cycle->refreshTimer().isActive());
        // Still the first counter request: no second one while it runs.
        if (counter) {
            EXPECT_EQ(f.cycle->counterWorker(), counter);
        }
        counter = f.cycle->counterWorker();
    }
    EXPECT_EQ(f.quoteServer.connectionCount(), 3);
    EXPECT_EQ(f.counterServer.connectionCount(), 1);

    // Releasing cancels the hanging request instead of waiting for it. A cancel takes effect
    // within a few tens of milliseconds; the bound leaves room for a busy machine.
    QElapsedTimer clock;
    clock.start();
    f.cycle.reset();
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(RefreshCycle, EveryQuoteRequestDrawsANewRandomNumber)
{
    Fixture f({test::send(okPage("page"))});
    ASSERT_TRUE(f.refreshAndWait());
    ASSERT_TRUE(f.refreshAndWait());
    const auto requests = f.quoteServer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(randOf(requests[0]), randOf(requests[1]));
    EXPECT_NE(f.cycle->quoteUrl(), f.cycle->quoteUrl());
}

TEST(RefreshCycle, LoaderTimerFiresOnceAfterStart)
{
    Fixture f({test::send(okPage("page"))});
    EXPECT_EQ(f.cycle->loaderTimer().interval(), 1000);
    EXPECT_FALSE(f.cycle->loaderTimer().isActive());
    f.cycle->start();
    EXPECT_TRUE(f.cycle->loaderTimer().isActive());
    EXPECT_FALSE(f.cycle->refreshTimer().isActive());

    QTest::qWait(600);
    EXPECT_EQ(f.quoteServer.connectionCount(), 0);
    EXPECT_TRUE(f.view.calls.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, 5000));
    QTest::qWait(2500);
    EXPECT_EQ(f.quoteServer.connectionCount(), 1);
    EXPECT_EQ(f.counterServer.connectionCount(), 1);
    EXPECT_FALSE(f.cycle->loaderTimer().isActive());
    EXPECT_TRUE(f.cycle->refreshTimer().isActive());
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
    // The server still holds its answer: only the cancel can have ended the wait. Generous for a
    // busy machine; a cancel takes a few tens of milliseconds.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(f.cycle->quoteWorker(), nullptr);
    f.cycle.reset();

    QTest::qWait(200);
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
    // A client that blocked the main thread would stall it for the whole silence; the bounds below
    // are half of it, so a busy machine that delays the ticker cannot fail the test.
    constexpr auto kSilence = 3000ms;
    constexpr qint64 kBoundMs = 1500;
    const std::string page(300 * 1024, 'p');
    Fixture f({test::pause(kSilence), test::send(okPage(page))});

    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    MainThreadClock clock;
    QCoreApplication::instance()->installEventFilter(&clock);
    qint64 completionNs = -1;
    QObject::connect(f.cycle.get(), &RefreshCycle::quoteCompleted,
                     [&] { completionNs = clock.completionStart.nsecsElapsed(); });

    QElapsedTimer refresh;
    refresh.start();
    f.cycle->RefreshQuotes();
    const qint64 refreshNs = refresh.nsecsElapsed();
    sinceTick.start();
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.completions == 1; }, kWaitMs));
    ticker.stop();
    QCoreApplication::instance()->removeEventFilter(&clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cycle->counterWorker()->isTerminated(); }, kWaitMs));

    // The next refresh releases both finished workers before it starts new ones.
    refresh.restart();
    f.cycle->RefreshQuotes();
    const qint64 nextRefreshNs = refresh.nsecsElapsed();

    EXPECT_EQ(f.view.page.size(), qsizetype(page.size()));
    EXPECT_LT(longestGap, kBoundMs);
    const double mainThreadMs = double(refreshNs + completionNs + nextRefreshNs) / 1e6;
    std::cout << "[ figures  ] main thread per refresh with a 300 KB page: " << mainThreadMs
              << " ms (start " << refreshNs / 1e6 << ", completion " << completionNs / 1e6
              << ", next start with release " << nextRefreshNs / 1e6 << "); longest gap "
              << longestGap << " ms\n";
    EXPECT_LT(mainThreadMs, double(kBoundMs));
}

} // namespace
} // namespace zelora
