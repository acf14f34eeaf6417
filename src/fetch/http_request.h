// The HTTP/1.0 request as the servers see it: URL splitting and the exact request bytes.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelora {

// Where one request goes. The URL is taken apart, never normalised: the target is sent as written.
struct HttpUrl
{
    std::string scheme; // "http" when the URL names none
    std::string host; // as written, brackets of an IPv6 literal included (it goes into "Host:")
    std::string port; // as written; the scheme's default port when none is named
    std::string target; // "/" followed by everything after the host, unchanged
};

HttpUrl splitUrl(std::string_view url);

// "443" for https (in any case), "80" for every other scheme. The Host line names a port only
// when it differs from this.
std::string defaultPort(std::string_view scheme);

// The host to resolve: the Host text without the brackets of an IPv6 literal.
std::string resolvableHost(const HttpUrl &url);

// The port to connect to, or 0 when the port text is not a port number.
int portNumber(const HttpUrl &url);

// The request line and header block, each line ended by CR LF, then the empty line. The extra
// header lines (already formatted as "Name: value") follow the fixed ones in the order given.
std::string buildRequest(std::string_view method, const HttpUrl &url,
                         std::span<const std::string> extraHeaderLines = {});

} // namespace zelora
