/*
 * Resolves the quote, counter and site hosts the refresh cycle talks to. For each host, hostSource
 * picks the text from the environment first, then from the settings file (for the quote host
 * only), then from the build setting. checkHostSetting then accepts or refuses that text. An
 * accepted host is stored as the text settingText writes back. The first refusal prints one line
 * on stderr, naming the variable, the escaped text, its origin and the reason, and the whole call
 * returns no endpoints.
 */
#include "app/endpoints.h"

#include "quote/clean_text.h"
#include "quote/host_form.h"

#include <cstdio>
#include <tuple>

namespace zelora {

namespace {

// A build given no page host pages the demo feed's own server, as it always has.
const char *const kBuildQuoteHost = *ZELORA_BUILD_QUOTE_HOST ? ZELORA_BUILD_QUOTE_HOST : "127.0.0.1:18080";

// The candidate host text, paired with a word naming where it came from.
struct HostSource
{
    std::string text;
    const char *origin; // for the refusal line
};

HostSource hostSource(const char *variable, const char *builtIn,
                      const std::optional<QString> &fromFile)
{
    // A variable set to blanks only trims to empty and counts as unset, so the next source
    // decides.
    const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment.toStdString(), "environment"};
    // Once present, a settings-file value wins over the build setting, even if it is empty.
    if (fromFile)
        return {fromFile->toStdString(), "settings file"};
    return {builtIn, "build setting"};
}

std::optional<QString> hostSetting(const char *variable, const char *builtIn,
                                   const std::optional<QString> &fromFile = std::nullopt)
{
    const HostSource source = hostSource(variable, builtIn, fromFile);
    const HostSettingCheck check = checkHostSetting(source.text);
    if (!check.setting) {
        std::fprintf(stderr, "zelora: %s \"%s\" (%s) cannot be used: %s\n", variable,
                     printableText(source.text, TabShown::Escaped).c_str(), source.origin,
                     check.refusal.c_str());
        return std::nullopt;
    }
    // The endpoint keeps the checked setting as settingText writes it, not the raw source text.
    return QString::fromStdString(settingText(*check.setting));
}

} // namespace

std::optional<RefreshEndpoints>
endpointsFromBuildAndEnvironment(const std::optional<QString> &fileQuoteHost)
{
    // The first refusal ends the check, so that the user reads one line.
    RefreshEndpoints endpoints;
    for (const auto &[variable, builtIn, host] : {
             std::tuple {"ZELORA_QUOTE_HOST", kBuildQuoteHost, &endpoints.quoteHost},
             std::tuple {"ZELORA_COUNTER_HOST", ZELORA_BUILD_COUNTER_HOST, &endpoints.counterHost},
             std::tuple {"ZELORA_SITE_HOST", ZELORA_BUILD_SITE_HOST, &endpoints.siteHost},
         }) {
        // Comparing the target pointer tells the quote host's tuple apart, so only that host
        // receives the file's value.
        const auto setting = hostSetting(
            variable, builtIn, host == &endpoints.quoteHost ? fileQuoteHost : std::nullopt);
        if (!setting)
            return std::nullopt;
        *host = *setting;
    }
    return endpoints;
}

} // namespace zelora
