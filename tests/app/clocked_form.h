// A board window on loopback quote and counter sites whose clock the test moves: no timer of its
// own runs, and each update is asked for by the test.
#pragma once

#include "tests/support/board_window.h"
#include "tests/support/scripted_server.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace zelora::test {

class ClockedFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        form = makeBoardWindow({.host = quote.hostPort(),
                                .counterHost = counter.hostPort(),
                                .siteHost = QStringLiteral("site.example"),
                                .clock = [this] { return now; },
                                .timersStopped = true});
    }

    // "Güncelle" with this answer from the quote site, until the board shows the outcome.
    void update(Reply reply)
    {
        quote.route("/altin/", std::move(reply));
        QSignalSpy completed(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
        form->MenuItem2Click();
        ASSERT_TRUE(completed.wait(10000)) << "the quote request did not complete";
    }

    // The moment of each update: the test moves it, no test waits for the wall clock.
    std::chrono::system_clock::time_point now {std::chrono::hours(500000)};
    ScriptedServer quote {{send(notFoundReply())}};
    ScriptedServer counter {{send(okReply("GIF89a", "image/gif"))}};
    std::unique_ptr<TZeloraForm> form;
};

} // namespace zelora::test
