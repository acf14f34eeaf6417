#include "fetch/http_thread.h"

#include "tests/support/scripted_server.h"
#include "tests/support/stalled_listener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::ScriptedServer;

// Generous: each wait is for local work that takes milliseconds on an idle machine.
constexpr int kWaitMs = 10000;

THTTPThread *newWorker(const QString &url, int *completions)
{
    auto *worker = new THTTPThread;
    worker->Method = QStringLiteral("GET");
    worker->URL = url;
    worker->OnCompleted = [completions](THTTPThread *) { ++*completions; };
    return worker;
}

TEST(HttpThread, CompletionRunsOnTheMainThreadWithTheResult)
{
    ScriptedServer server({test::send("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone")});
    auto *worker = new THTTPThread;
    worker->Method = QStringLiteral("GET");
    worker->URL = "http://" + server.hostPort() + "/altin/";
    worker->Referer = QStringLiteral("http://site.example/?ref=windows64");

    // Created suspended: nothing is sent before start().
    QTest::qWait(100);
    EXPECT_EQ(server.connectionCount(), 0);

    QThread *ranOn = nullptr;
    THTTPThread *handed = nullptr;
    bool terminatedThen = false;
    worker->OnCompleted = [&](THTTPThread *done) {
        ranOn = QThread::currentThread();
        handed = done;
        terminatedThen = done->isTerminated();
    };
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed != nullptr; }, kWaitMs));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(handed, worker);
    EXPECT_TRUE(terminatedThen);
    EXPECT_TRUE(worker->Success);
    EXPECT_EQ(worker->HTTP.statusCode(), 404);
    EXPECT_EQ(worker->HTTP.body(), "gone");
    EXPECT_TRUE(
        server.requests().at(0).ends_with("Referer: http://site.example/?ref=windows64\r\n\r\n"));
    delete worker;
}

// Releasing a worker cancels its request wherever it waits, and its completion never runs.
TEST(HttpThread, ReleaseEndsTheRequestPromptlyInEveryPhase)
{
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    struct Phase
    {
        const char *name;
        test::Reply reply; // empty: a listener that never accepts
    };
    const Phase phases[] = {
        {"connecting", {}},
        {"waiting for the status line", {test::hold()}},
        {"waiting in the headers", {test::send("HTTP/1.0 200 OK\r\n"), test::hold()}},
        {"reading a trickled body", test::trickle(head + std::string(4000, 't'), 400, 50ms)},
        // Data all the time, yet seconds from the 64 MiB bound.
        {"reading an endless body",
         {test::send(head), test::endless(std::string(64 * 1024, 'e'), 5ms)}},
    };
    for (const Phase &phase : phases) {
        SCOPED_TRACE(phase.name);
        test::StalledListener stalled;
        ASSERT_TRUE(stalled.isStalled());
        ScriptedServer server(phase.reply);
        const QString host = phase.reply.empty() ? stalled.hostPort() : server.hostPort();
        int completions = 0;
        auto *worker = newWorker("http://" + host + "/", &completions);
        worker->start();
        if (!phase.reply.empty()) {
            ASSERT_TRUE(server.waitForConnections(1));
        }
        QTest::qWait(300); // well into the phase
        ASSERT_FALSE(worker->isTerminated());

        QElapsedTimer clock;
        clock.start();
        delete worker;
        const qint64 releaseMs = clock.elapsed();
        std::cout << "[ figures  ] release while " << phase.name << ": " << releaseMs << " ms\n";
        // A cancel is seen within a few tens of milliseconds; the bound leaves room for a busy
        // machine and is still far below any time-out of the request (90 s of silence, minutes
        // of connecting).
        EXPECT_LT(releaseMs, 1000);
        QTest::qWait(100);
        EXPECT_EQ(completions, 0);
    }
}

TEST(HttpThread, CompletionPendingAtReleaseNeverRuns)
{
    ScriptedServer server({test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    int completions = 0;
    auto *worker = newWorker("http://" + server.hostPort() + "/", &completions);
    worker->start();
    // No events are processed here, so the completion is still waiting in the queue.
    worker->wait();
    ASSERT_TRUE(worker->isTerminated());
    delete worker;
    QTest::qWait(200);
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace zelora
