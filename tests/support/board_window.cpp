/*
 * Builds the board window a test asks for from a BoardWindowSetup, and shows it until its first
 * update ends. makeBoardWindow fills empty counter and site hosts with the quote host, falls back
 * to the system clock, gives the window a settings model only when a settings home is set, and can
 * stop the refresh timers so the test drives each update.
 */
#include "tests/support/board_window.h"

#include "settings/settings_model.h"

#include <QSignalSpy>

namespace zelora::test {

std::unique_ptr<TZeloraForm> makeBoardWindow(const BoardWindowSetup &setup)
{
    // An empty host means the quote host: with only host set, all three endpoints get the same
    // value.
    const auto orHost = [&](const QString &host) { return host.isEmpty() ? setup.host : host; };
    RefreshEndpoints endpoints {setup.host, orHost(setup.counterHost), orHost(setup.siteHost)};
    RefreshClock clock = setup.clock ? setup.clock : RefreshClock(std::chrono::system_clock::now);
    std::unique_ptr<TZeloraForm> window;
    if (setup.settings) {
        // A settings model needs a reporter for unusable values; the assert catches a setup that
        // names a home but no reporter.
        Q_ASSERT(setup.reporter);
        window = std::make_unique<TZeloraForm>(
            std::move(endpoints),
            std::make_unique<SettingsModel>(setup.settings->directory(), *setup.reporter),
            std::move(clock));
    } else {
        // With nullptr as the settings model the window has no settings to read or write.
        window = std::make_unique<TZeloraForm>(std::move(endpoints), nullptr, std::move(clock));
    }
    if (setup.timersStopped)
        window->refreshCycle().stopTimers();
    return window;
}

bool showAfterFirstUpdate(TZeloraForm &window)
{
    // The spy is made before show(), so an update that completes while the window is being shown
    // is still counted.
    QSignalSpy completed(&window.refreshCycle(), &RefreshCycle::quoteCompleted);
    window.show();
    // Generous: a loopback answer takes milliseconds; a busy two-core machine may take seconds.
    return completed.wait(10000);
}

} // namespace zelora::test
