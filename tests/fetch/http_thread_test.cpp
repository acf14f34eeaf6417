#include "fetch/http_thread.h"

#include "event_loop_wait.h"
#include "support/scripted_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::processEventsFor;
using test::processEventsUntil;
using test::ScriptedServer;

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
    processEventsFor(100ms);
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
    ASSERT_TRUE(processEventsUntil([&] { return handed != nullptr; }));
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

TEST(HttpThread, ReleaseWaitsForARunningRequestAndDropsItsCompletion)
{
    ScriptedServer server(
        {test::hold(), test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    int completions = 0;
    auto *worker = newWorker("http://" + server.hostPort() + "/", &completions);
    worker->start();
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_FALSE(worker->isTerminated());

    std::thread releaser([&] {
        std::this_thread::sleep_for(300ms);
        server.release();
    });
    QElapsedTimer clock;
    clock.start();
    delete worker;
    EXPECT_GE(clock.elapsed(), 250);
    releaser.join();

    processEventsFor(200ms);
    EXPECT_EQ(completions, 0);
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
    processEventsFor(200ms);
    EXPECT_EQ(completions, 0);
}

TEST(HttpThread, AbandonedWorkerDeletesItselfWithoutCompleting)
{
    ScriptedServer server(
        {test::hold(), test::send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    int completions = 0;
    QPointer<THTTPThread> worker = newWorker("http://" + server.hostPort() + "/", &completions);
    worker->start();
    ASSERT_TRUE(server.waitForConnections(1));

    QElapsedTimer clock;
    clock.start();
    worker->abandon();
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_FALSE(worker.isNull());

    server.release();
    EXPECT_TRUE(processEventsUntil([&] { return worker.isNull(); }));
    EXPECT_EQ(completions, 0);

    // A worker that never started goes at once.
    QPointer<THTTPThread> idle = newWorker(QStringLiteral("http://127.0.0.1:1/"), &completions);
    idle->abandon();
    EXPECT_TRUE(idle.isNull());
}

} // namespace
} // namespace zelora
