// Which provider the widget asks, and at which server: ZELORA_SOURCE, ZELORA_QUOTE_HOST, the
// settings file and the build's choice, first match wins.
#pragma once

#include "fetch/refresh_cycle.h"
#include "sources/providers.h"

#include <optional>

namespace zelora {

class SettingsModel;
enum class Setting;

// The choice for the environment and `settings`; none, after one line on stderr, where
// ZELORA_SOURCE is not one of the five words. The host of a choice is checked and written as the
// program keeps it; a host that cannot be used is refused by the endpoints' check beforehand.
std::optional<SourceChoice> sourceChoiceAtStart(const SettingsModel &settings);

// The same choice without a word: what a change of the settings makes of it.
SourceChoice sourceChoiceWith(const SettingsModel &settings);

// Points the cycle at the choice (the page's host included) and its interval, from the next
// refresh on.
void applySourceChoice(RefreshCycle &cycle, const SourceChoice &choice, int liveIntervalSeconds);

// A change of the address, the provider or the interval in the settings: the cycle follows it. A
// new provider or interval also starts the next refresh at once; a new address waits for it.
void followSourceSettings(RefreshCycle &cycle, const SettingsModel &settings,
                          const QList<Setting> &what);

} // namespace zelora
