/*
 * Resolves the quote, counter and site hosts. Each comes from its environment variable when that
 * holds more than blanks, else from the value built in, and checkHostSetting must accept it before
 * use. A refused value is reported on stderr, naming where it came from, and empties the whole
 * result. Accepted values are stored as settingText renders them.
 */
#include "app/endpoints.h"

#include "fetch/host_setting.h"

#include <cstdio>
#include <tuple>

namespace zelora {

namespace {

// The refused text goes to a terminal: control characters are shown, never sent.
std::string printable(const std::string &text)
{
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable. Only C0 controls
    // and DEL are escaped: a tab becomes the four characters \x09, which with the terminator just
    // fill the five-byte buffer.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<QString> hostSetting(const char *variable, const char *builtIn)
{
    // Trimming means a variable that is set but blank counts as unset and falls back to the build
    // setting.
    const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
    const bool fromBuild = fromEnvironment.isEmpty();
    const std::string text = fromBuild ? std::string(builtIn) : fromEnvironment.toStdString();
    const HostSettingCheck check = checkHostSetting(text);
    if (!check.setting) {
        std::fprintf(stderr, "zelora: %s \"%s\" (%s) cannot be used: %s\n", variable,
                     printable(text).c_str(), fromBuild ? "build setting" : "environment",
                     check.refusal.c_str());
        return std::nullopt;
    }
    // The stored text is the checked setting as settingText writes it, not the raw input.
    return QString::fromStdString(settingText(*check.setting));
}

} // namespace

std::optional<RefreshEndpoints> endpointsFromBuildAndEnvironment()
{
    // The first refusal ends the check, so that the user reads one line.
    RefreshEndpoints endpoints;
    // Hosts are checked in the listed order (quote, counter, site). Each tuple carries a pointer
    // into the local endpoints, so a later refusal discards hosts already filled in.
    for (const auto &[variable, builtIn, host] : {
             std::tuple {"ZELORA_QUOTE_HOST", ZELORA_BUILD_QUOTE_HOST, &endpoints.quoteHost},
             std::tuple {"ZELORA_COUNTER_HOST", ZELORA_BUILD_COUNTER_HOST, &endpoints.counterHost},
             std::tuple {"ZELORA_SITE_HOST", ZELORA_BUILD_SITE_HOST, &endpoints.siteHost},
         }) {
        const auto setting = hostSetting(variable, builtIn);
        if (!setting)
            return std::nullopt;
        *host = *setting;
    }
    return endpoints;
}

} // namespace zelora
