/*
 * Checks the host text a user enters and turns it into a HostSetting, or into a refusal that
 * carries a kind and an English reason. The text may start with an http or https scheme in any
 * case, which is kept only as an enum; the rest must be host[:port] with no user info, path, query
 * or fragment. settingText writes a setting back with a lowercase prefix, and urlBase and
 * authorityOf read such text, matching only the lowercase prefixes.
 */
#include "fetch/host_setting.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>

namespace zelora {

namespace {

constexpr std::string_view kSchemeSeparator = "://";
constexpr std::string_view kHttpPrefix = "http://";
constexpr std::string_view kHttpsPrefix = "https://";

struct Refusal
{
    HostRefusal kind = HostRefusal::None;
    std::string reason;
};

HostSettingCheck refuse(Refusal refusal)
{
    // A refusal never carries a setting, so callers test the optional, not the reason text.
    return {std::nullopt, std::move(refusal.reason), refusal.kind};
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// Only a prefix that has the form of a scheme counts as one; "a/b://c" is a host with a path.
bool looksLikeScheme(std::string_view text)
{
    if (text.empty() || !isAsciiLetter(text.front()))
        return false;
    for (const char c : text)
        if (!isAsciiLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

// A registered name of RFC 3986 (unreserved, percent and sub-delimiters); bytes beyond ASCII are
// left to the resolver, as before.
bool isHostNameByte(char c)
{
    constexpr std::string_view kOthers = "-._~%!$&'()*+,;=";
    return static_cast<unsigned char>(c) >= 0x80 || isAsciiLetter(c) || isDigit(c)
        || kOthers.find(c) != std::string_view::npos;
}

bool isSpaceOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

Refusal checkPort(std::string_view port)
{
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars would accept a leading minus sign, so the first byte must be a digit: "-1" is
    // refused here, and "+80" fails this test too. Leading zeros pass, so "08080" gives 8080.
    const bool digitsOnly = !port.empty() && isDigit(port.front());
    if (!digitsOnly || error != std::errc() || end != port.data() + port.size() || number < 1
        || number > 65535)
        return {HostRefusal::Port,
                "the port '" + std::string(port) + "' is not a number from 1 to 65535"};
    return {};
}

Refusal checkHost(std::string_view host)
{
    if (host.empty())
        return {HostRefusal::HostName, "no host name is given"};
    if (host.front() == '[') {
        // With a lone "[" the length underflows, and substr then takes everything after the
        // bracket, which is empty here.
        const std::string inner(host.substr(1, host.size() - 2));
        std::array<unsigned char, 16> address {};
        if (host.back() != ']' || inet_pton(AF_INET6, inner.c_str(), address.data()) != 1)
            return {HostRefusal::HostName,
                    "'" + std::string(host) + "' is no IPv6 address in brackets"};
        return {};
    }
    for (const char c : host) {
        if (c == ':')
            return {HostRefusal::HostName,
                    "an IPv6 address needs brackets, and a port only one colon"};
        if (!isHostNameByte(c))
            return {HostRefusal::HostName,
                    std::string("the character '") + c + "' cannot be part of a host name"};
    }
    return {};
}

// "host[:port]", the brackets of an IPv6 literal kept.
Refusal checkAuthority(std::string_view authority)
{
    if (authority.find('@') != std::string_view::npos)
        return {HostRefusal::UserInfo, "user information is not allowed"};
    if (authority.find_first_of("/?#") != std::string_view::npos)
        return {HostRefusal::Path, "a path is not allowed, only host[:port]"};
    auto colon = authority.rfind(':');
    // The last colon starts the port unless a closing bracket follows it. For "[::1]:443" the
    // colon at 5 comes after the bracket at 4, so the port is "443"; for "[::1]" the bracket at 4
    // follows the colon at 3, so there is no port. For "a:b:c" the host "a:b" is refused for its
    // colon.
    if (colon != std::string_view::npos && authority.starts_with('[')
        && authority.rfind(']') > colon)
        colon = std::string_view::npos;
    if (colon == std::string_view::npos)
        return checkHost(authority);
    if (Refusal hostError = checkHost(authority.substr(0, colon));
        hostError.kind != HostRefusal::None)
        return hostError;
    return checkPort(authority.substr(colon + 1));
}

} // namespace

HostSettingCheck checkHostSetting(std::string_view text)
{
    for (const char c : text)
        if (isSpaceOrControl(c))
            return refuse(
                {HostRefusal::SpaceOrControl, "spaces and control characters are not allowed"});
    HostSetting setting;
    if (const auto separator = text.find(kSchemeSeparator);
        separator != std::string_view::npos && looksLikeScheme(text.substr(0, separator))) {
        const std::string scheme = lowerCase(text.substr(0, separator));
        if (scheme == "http")
            setting.scheme = HostScheme::Http;
        else if (scheme == "https")
            setting.scheme = HostScheme::Https;
        else
            return refuse(
                {HostRefusal::Scheme, "the scheme '" + scheme + "' is neither http nor https"});
        // Only the authority is left in `text`, so the authority stored below never carries a
        // scheme. A setting typed without one keeps HostScheme::Unnamed.
        text.remove_prefix(separator + kSchemeSeparator.size());
    }
    if (Refusal error = checkAuthority(text); error.kind != HostRefusal::None)
        return refuse(std::move(error));
    setting.authority = std::string(text);
    return {std::move(setting), {}};
}

std::string settingText(const HostSetting &setting)
{
    switch (setting.scheme) {
    case HostScheme::Http:
        return std::string(kHttpPrefix) + setting.authority;
    case HostScheme::Https:
        return std::string(kHttpsPrefix) + setting.authority;
    case HostScheme::Unnamed:
        break;
    }
    return setting.authority;
}

std::string urlBase(std::string_view setting)
{
    if (setting.starts_with(kHttpPrefix) || setting.starts_with(kHttpsPrefix))
        return std::string(setting);
    return std::string(kHttpPrefix) + std::string(setting);
}

std::string_view authorityOf(std::string_view setting)
{
    for (const std::string_view prefix : {kHttpPrefix, kHttpsPrefix})
        if (setting.starts_with(prefix))
            return setting.substr(prefix.size());
    return setting;
}

} // namespace zelora
