#include "app/endpoints.h"

namespace zelora {

namespace {

QString hostSetting(const char *variable, const char *builtIn)
{
    const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
    return fromEnvironment.isEmpty() ? QString::fromUtf8(builtIn) : fromEnvironment;
}

} // namespace

RefreshEndpoints endpointsFromBuildAndEnvironment()
{
    RefreshEndpoints endpoints;
    endpoints.quoteHost = hostSetting("ZELORA_QUOTE_HOST", ZELORA_BUILD_QUOTE_HOST);
    endpoints.counterHost = hostSetting("ZELORA_COUNTER_HOST", ZELORA_BUILD_COUNTER_HOST);
    endpoints.siteHost = hostSetting("ZELORA_SITE_HOST", ZELORA_BUILD_SITE_HOST);
    return endpoints;
}

} // namespace zelora
