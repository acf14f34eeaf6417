/*
 * Takes request URLs apart into scheme, host, port and target as written, and builds the exact
 * HTTP/1.0 request bytes with fixed headers and the caller's extra lines. Port text is kept
 * verbatim; portNumber validates it later, when the connection is opened.
 */
#include "fetch/http_request.h"

#include <charconv>

namespace zelora {

namespace {

constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; Synapse)";

// The colon that starts the port: the last one, unless it sits inside an IPv6 literal's brackets.
std::string_view::size_type portColon(std::string_view authority)
{
    // Only the authority is searched, so colons in the path never count as a port.
    const auto colon = authority.rfind(':');
    if (colon == std::string_view::npos)
        return colon;
    const auto closingBracket = authority.rfind(']');
    if (closingBracket != std::string_view::npos && closingBracket > colon)
        return std::string_view::npos;
    return colon;
}

bool isHttps(std::string_view scheme)
{
    constexpr std::string_view kHttps = "https";
    if (scheme.size() != kHttps.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if ((scheme[i] | 0x20) != kHttps[i])
            return false;
    return true;
}

} // namespace

std::string defaultPort(std::string_view scheme)
{
    return isHttps(scheme) ? "443" : "80";
}

HttpUrl splitUrl(std::string_view url)
{
    HttpUrl result;
    result.scheme = "http";
    // A URL without "://" keeps the "http" default, and the whole text is read as host and target.
    if (const auto schemeEnd = url.find("://"); schemeEnd != std::string_view::npos) {
        result.scheme = std::string(url.substr(0, schemeEnd));
        url.remove_prefix(schemeEnd + 3);
    }
    const auto slash = url.find('/');
    const auto authority = url.substr(0, slash);
    // For "example.com:8080/q?x" the target is "/q?x" and, below, the host is "example.com" and
    // the port "8080"; for "example.com" the target is "/" and the port "80".
    result.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    if (const auto colon = portColon(authority); colon != std::string_view::npos) {
        result.host = std::string(authority.substr(0, colon));
        result.port = std::string(authority.substr(colon + 1));
    } else {
        result.host = std::string(authority);
        result.port = defaultPort(result.scheme);
    }
    return result;
}

std::string resolvableHost(const HttpUrl &url)
{
    const std::string_view host = url.host;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return std::string(host.substr(1, host.size() - 2));
    return url.host;
}

int portNumber(const HttpUrl &url)
{
    int port = 0;
    const char *first = url.port.data();
    const char *last = first + url.port.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // Empty text, a sign, trailing bytes or a value outside 1 to 65535 all give 0, which the
    // caller treats as no port.
    if (error != std::errc() || end != last || port < 1 || port > 65535)
        return 0;
    return port;
}

std::string buildRequest(std::string_view method, const HttpUrl &url,
                         std::span<const std::string> extraHeaderLines)
{
    std::string request;
    for (const char c : method)
        request += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    request += ' ';
    request += url.target;
    request += " HTTP/1.0\r\n";
    request += "Host: " + url.host;
    if (url.port != defaultPort(url.scheme))
        request += ":" + url.port;
    request += "\r\n";
    request += "Keep-Alive: 300\r\n";
    request += "Connection: keep-alive\r\n";
    request += "User-Agent: ";
    request += kUserAgent;
    request += "\r\n";
    for (const auto &line : extraHeaderLines)
        request += line + "\r\n";
    request += "\r\n";
    return request;
}

} // namespace zelora
