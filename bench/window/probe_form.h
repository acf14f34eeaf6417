// The real quote window as the probe's modes set it up.
#pragma once

#include "app/zelora_form.h"

#include <QString>

#include <memory>

namespace zelora::probe {

// The real window with its refresh held back: no network, nothing but what the test drives.
std::unique_ptr<TZeloraForm> makeQuietForm();

// The hosts from ZELORA_QUOTE_HOST, ZELORA_COUNTER_HOST and ZELORA_SITE_HOST, each one unset
// replaced by `fallback`.
RefreshEndpoints endpointsFromEnvironmentOr(const QString &fallback);

} // namespace zelora::probe
