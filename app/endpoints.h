// The three hosts the widget talks to: build settings, overridable from the environment.
#pragma once

#include "fetch/refresh_cycle.h"

namespace zelora {

// Each host is "host[:port]". ZELORA_QUOTE_HOST, ZELORA_COUNTER_HOST and ZELORA_SITE_HOST in the
// environment win over the values the build was configured with.
RefreshEndpoints endpointsFromBuildAndEnvironment();

} // namespace zelora
