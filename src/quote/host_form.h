// The three host settings: "host[:port]", "http://host[:port]" or "https://host[:port]", checked
// once at start, and the URLs built from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelora {

enum class HostScheme { Unnamed, Http, Https };

struct HostSetting
{
    HostScheme scheme = HostScheme::Unnamed;
    std::string authority; // "host[:port]" as written
};

// What is wrong with a refused text, for a reader that words it in its own language.
enum class HostRefusal { None, SpaceOrControl, Scheme, UserInfo, Path, HostName, Port };

struct HostSettingCheck
{
    std::optional<HostSetting> setting;
    std::string refusal; // why the text is no usable host, when setting is empty
    HostRefusal kind = HostRefusal::None;
};

// Accepts a host name (URI reg-name characters, or any non-ASCII), an IPv4 address or a bracketed
// IPv6 literal, optionally ":" and a port from 1 to 65535, after an optional "http://" or
// "https://" in any case.
HostSettingCheck checkHostSetting(std::string_view text);

// The setting as the rest of the program keeps it: the scheme in lower case, the authority as
// written, no scheme when none was given.
std::string settingText(const HostSetting &setting);

// The start of an absolute URL for a checked setting: one without a scheme gets "http://".
std::string urlBase(std::string_view setting);

// A checked setting without its scheme.
std::string_view authorityOf(std::string_view setting);

} // namespace zelora
