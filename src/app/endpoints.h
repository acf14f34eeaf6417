// The three hosts the widget talks to: build settings, overridable from the environment.
#pragma once

#include "fetch/refresh_cycle.h"

#include <optional>

namespace zelora {

// Each host is "host[:port]", "http://host[:port]" or "https://host[:port]". ZELORA_QUOTE_HOST,
// ZELORA_COUNTER_HOST and ZELORA_SITE_HOST in the environment win over the values the build was
// configured with. A quote host from the settings file (already checked) comes between the two.
// A host from the environment or the build that cannot be used is refused with one line on stderr
// and no endpoints: the widget must not run against it.
std::optional<RefreshEndpoints>
endpointsFromBuildAndEnvironment(const std::optional<QString> &fileQuoteHost = std::nullopt);

} // namespace zelora
