// The board window as the tests make it: on loopback servers, with or without a settings home, on
// the system clock or one the test moves.
#pragma once

#include "app/zelora_form.h"
#include "settings/settings_reporter.h"
#include "tests/support/settings_home.h"

#include <memory>

namespace zelora::test {

struct BoardWindowSetup
{
    QString host; // "127.0.0.1:port" of the quote site; also the counter's and the site's
    QString counterHost = {}; // when the counter has a server of its own
    QString siteHost = {}; // when the about window names a site of its own
    const SettingsHome *settings = nullptr; // none: a window that neither reads nor writes any
    SettingsReporter *reporter = nullptr; // where unusable values are told; needed with settings
    RefreshClock clock = {}; // empty: the system clock
    // The test asks for every update itself, whatever the speed of the machine.
    bool timersStopped = false;
};

std::unique_ptr<TZeloraForm> makeBoardWindow(const BoardWindowSetup &setup);

// Shows the window and waits for its first update to end; false when it did not in time.
bool showAfterFirstUpdate(TZeloraForm &window);

} // namespace zelora::test
