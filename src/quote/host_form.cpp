/*
 * Checks a host setting text and rebuilds, prefixes or strips its scheme. checkHostSetting first
 * rejects spaces, control bytes and unclean text. It then splits off a scheme only when the part
 * before "://" has the form of one, and hands the rest to checkAuthority. checkAuthority rejects
 * user information and paths, finds the port colon outside IPv6 brackets, and checks the host and
 * the port. Each refusal carries a kind and an English reason, and the first failing check wins.
 */
#include "quote/host_form.h"

#include "quote/clean_text.h"

#include <charconv>

namespace zelora {

namespace {

constexpr std::string_view kSchemeSeparator = "://";
constexpr std::string_view kHttpPrefix = "http://";
constexpr std::string_view kHttpsPrefix = "https://";

// Kind None with an empty reason means the check passed; callers test only the kind.
struct Refusal
{
    HostRefusal kind = HostRefusal::None;
    std::string reason;
};

HostSettingCheck refuse(Refusal refusal)
{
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
    // Lowers ASCII only, whatever the locale, and leaves other bytes as they are.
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

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Four decimal numbers from 0 to 255 without leading zeros, as the end of an IPv6 address.
bool isDottedQuad(std::string_view text)
{
    for (int part = 0; part < 4; ++part) {
        const auto dot = text.find('.');
        const std::string_view number = text.substr(0, dot);
        // Parts 0 to 2 must end at a dot and part 3 must not, so "1.2.3" and "1.2.3.4.5" fail.
        // Refusing more than three digits stops the value from growing past what the 255 test
        // needs.
        if ((part < 3) == (dot == std::string_view::npos) || number.empty() || number.size() > 3
            || (number.size() > 1 && number.front() == '0'))
            return false;
        int value = 0;
        for (const char c : number) {
            if (!isDigit(c))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255)
            return false;
        text.remove_prefix(dot == std::string_view::npos ? text.size() : dot + 1);
    }
    return true;
}

// Eight groups of one to four hex digits, "::" once for a run of zero groups, the last two
// groups optionally as a dotted quad (RFC 4291 2.2); no zone.
bool isIpv6Address(std::string_view text)
{
    int groups = 0;
    bool gap = false;
    // A leading "::" opens the gap, while a lone leading colon is refused.
    if (text.starts_with("::")) {
        gap = true;
        text.remove_prefix(2);
    } else if (text.starts_with(':')) {
        return false;
    }
    while (!text.empty()) {
        const auto colon = text.find(':');
        const std::string_view group = text.substr(0, colon);
        if (colon == std::string_view::npos && group.find('.') != std::string_view::npos) {
            if (!isDottedQuad(group))
                return false;
            groups += 2;
            break;
        }
        if (group.empty() || group.size() > 4)
            return false;
        for (const char c : group)
            if (!isHexDigit(c))
                return false;
        ++groups;
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
        // A colon right after a separator forms the single "::" gap. A single colon left at the
        // end, as in "1:", is refused, but "1::" is accepted.
        if (text.starts_with(':')) {
            if (gap)
                return false;
            gap = true;
            text.remove_prefix(1);
        } else if (text.empty()) {
            return false;
        }
    }
    // A gap stands for at least one zero group, so at most seven groups may be written; without a
    // gap there must be exactly eight. A bare "::" has zero groups and passes.
    return gap ? groups <= 7 : groups == 8;
}

bool isSpaceOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Space and DEL are refused along with the other control bytes. Bytes above 0x7f pass on to
    // isCleanText.
    return byte <= 0x20 || byte == 0x7f;
}

Refusal checkPort(std::string_view port)
{
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars takes a leading '-', so requiring a first digit refuses "-1". The end test
    // refuses "80a", and an overflow shows up as an error.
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
        // For example, "[::1]" passes with the inner text "::1".
        if (host.size() < 2 || host.back() != ']' || !isIpv6Address(host.substr(1, host.size() - 2)))
            return {HostRefusal::HostName,
                    "'" + std::string(host) + "' is no IPv6 address in brackets"};
        return {};
    }
    for (const char c : host) {
        // The port colon has already been split off, so an unbracketed "::1" reaches this check
        // with host ":" and is refused here.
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
    // The last colon separates the port. In "[::1]:8080" the last colon lies after ']', so the
    // port is 8080. In "[::1]" the last colon lies inside the brackets, so there is no port.
    auto colon = authority.rfind(':');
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
    if (!isCleanText(text))
        return refuse({HostRefusal::SpaceOrControl,
                       "invalid UTF-8, control and format characters are not allowed"});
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
        text.remove_prefix(separator + kSchemeSeparator.size());
    }
    if (Refusal error = checkAuthority(text); error.kind != HostRefusal::None)
        return refuse(std::move(error));
    // The authority is kept as written, with its case and brackets.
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
    // An Unnamed setting keeps no scheme, so its text is the bare authority.
    return setting.authority;
}

std::string urlBase(std::string_view setting)
{
    // The prefixes are compared case-sensitively, which holds for texts from settingText since it
    // writes the scheme in lower case.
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
