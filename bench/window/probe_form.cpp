/*
 * Builds the real window with empty endpoints and its refresh timers stopped. It also reads the
 * three hosts from the environment, falling back to one given host.
 */
#include "probe_form.h"

#include <QByteArray>

namespace zelora::probe {

std::unique_ptr<TZeloraForm> makeQuietForm()
{
    auto form = std::make_unique<TZeloraForm>(zelora::RefreshEndpoints {}, nullptr);
    // Stopped right after construction, so no refresh runs unless the probe drives one.
    form->refreshCycle().stopTimers();
    return form;
}

zelora::RefreshEndpoints endpointsFromEnvironmentOr(const QString &fallback)
{
    const auto host = [&](const char *name) {
        const QByteArray value = qgetenv(name);
        // A variable set to an empty value counts as unset.
        return value.isEmpty() ? fallback : QString::fromLatin1(value);
    };
    return {host("ZELORA_QUOTE_HOST"), host("ZELORA_COUNTER_HOST"), host("ZELORA_SITE_HOST")};
}

} // namespace zelora::probe
