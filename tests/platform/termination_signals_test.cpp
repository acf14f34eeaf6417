// Termination signals with real signals raised in this process: each one reaches the holder once,
// one holder at a time, and a holder that goes gives the process its default handlers back.
#include "platform/desktop_platform.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

// Generous: delivery is one byte through a local socket to the event loop, but the machine may be
// busy.
constexpr int kDeliveryMs = 10000;

bool hasDefaultHandler(int signalNumber)
{
    struct sigaction current = {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(TerminationSignals, EachSignalReachesTheHolderAsOneRequest)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const auto holder = TerminationSignals::claim();
        ASSERT_TRUE(holder);
        QSignalSpy requested(holder.get(), &TerminationSignals::terminationRequested);
        ASSERT_EQ(::raise(signalNumber), 0);
        EXPECT_TRUE(requested.wait(kDeliveryMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(requested.size(), 1);
    }
}

TEST(TerminationSignals, OneHolderAtATimeAndTheDefaultsComeBackWithTheLast)
{
    {
        const auto first = TerminationSignals::claim();
        ASSERT_TRUE(first);
        EXPECT_FALSE(TerminationSignals::claim()) << "a second holder while the first lives";
        EXPECT_FALSE(hasDefaultHandler(SIGTERM));
    }
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        EXPECT_TRUE(hasDefaultHandler(signalNumber)) << signalNumber;
    EXPECT_TRUE(TerminationSignals::claim()) << "the signals are free again";
}

// A signal the first holder never got to read was meant for it; the next holder must not end the
// program for it.
TEST(TerminationSignals, ARequestLeftUnreadDoesNotReachTheNextHolder)
{
    {
        const auto first = TerminationSignals::claim();
        ASSERT_TRUE(first);
        ASSERT_EQ(::raise(SIGTERM), 0);
    }
    const auto next = TerminationSignals::claim();
    ASSERT_TRUE(next);
    QSignalSpy requested(next.get(), &TerminationSignals::terminationRequested);
    // The byte, if any, is already waiting: one pass of the event loop would deliver it.
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.size(), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(requested.wait(kDeliveryMs));
}

} // namespace
