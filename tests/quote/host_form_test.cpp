// Host settings with and without a scheme: what is accepted, what is refused and why, and the URLs
// and Host lines that follow from them.
#include "quote/host_form.h"
#include "fetch/http_request.h"

#include "tests/support/request_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace zelora {
namespace {

// checkHostSetting gives either a setting, holding the scheme and the authority found, or a
// refusal text. settingText is the form the endpoints keep: a named scheme is lowercased while the
// host keeps its case.
TEST(HostSetting, AcceptsHostAndPortWithOrWithoutAScheme)
{
    struct Row
    {
        const char *text;
        HostScheme scheme;
        const char *authority;
        // An Unnamed scheme is kept as the bare authority, with no scheme added.
        const char *kept; // as the endpoints hold it
    };
    // The rows cover hosts with and without a port, bracketed IPv6 including an IPv4-mapped form,
    // and non-ASCII and ACE-form names, each accepted unchanged.
    const Row rows[] = {
        {"quotes.example", HostScheme::Unnamed, "quotes.example", "quotes.example"},
        {"127.0.0.1:18080", HostScheme::Unnamed, "127.0.0.1:18080", "127.0.0.1:18080"},
        {"[::1]:8443", HostScheme::Unnamed, "[::1]:8443", "[::1]:8443"},
        {"http://quotes.example:80", HostScheme::Http, "quotes.example:80",
         "http://quotes.example:80"},
        {"https://quotes.example", HostScheme::Https, "quotes.example", "https://quotes.example"},
        {"HTTPS://Quotes.Example:65535", HostScheme::Https, "Quotes.Example:65535",
         "https://Quotes.Example:65535"},
        {"https://[2001:db8::1]", HostScheme::Https, "[2001:db8::1]", "https://[2001:db8::1]"},
        {"[::ffff:192.0.2.1]", HostScheme::Unnamed, "[::ffff:192.0.2.1]", "[::ffff:192.0.2.1]"},
        {"[1:2:3:4:5:6:7:8]:80", HostScheme::Unnamed, "[1:2:3:4:5:6:7:8]:80", "[1:2:3:4:5:6:7:8]:80"},
        {"[fe80::]", HostScheme::Unnamed, "[fe80::]", "[fe80::]"},
        {"xn--dviz-ooa.example", HostScheme::Unnamed, "xn--dviz-ooa.example",
         "xn--dviz-ooa.example"},
        {"döviz.example", HostScheme::Unnamed, "döviz.example", "döviz.example"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const HostSettingCheck check = checkHostSetting(row.text);
        // ASSERT_TRUE leaves the test at the first refused row, before *check.setting could be
        // read from an empty optional, and prints the refusal.
        ASSERT_TRUE(check.setting) << check.refusal;
        EXPECT_EQ(check.setting->scheme, row.scheme);
        EXPECT_EQ(check.setting->authority, row.authority);
        EXPECT_EQ(settingText(*check.setting), row.kept);
    }
}

TEST(HostSetting, RefusesEverythingElseWithTheReason)
{
    using namespace std::string_literals;
    // Each row pairs a text with a fragment the refusal must contain. The ""s literal keeps the
    // embedded NUL, which a plain const char * would cut off. Without "//", "https:" is not taken
    // as a scheme, so the rest after the colon is refused as a port.
    const std::pair<std::string, const char *> rows[] = {
        {"ftp://quotes.example", "scheme 'ftp'"},
        {"file:///etc/passwd", "scheme 'file'"},
        {"quotes.example/altin/", "path"},
        {"https://quotes.example/", "path"},
        {"quotes.example?x=1", "path"},
        {"quotes.example#top", "path"},
        {"user:secret@quotes.example", "user information"},
        {"https://user@quotes.example", "user information"},
        {"quotes example", "spaces"},
        {"quotes.example\r\nX-Injected: 1", "control"},
        {"quotes\0.example"s, "control"},
        {"quotes.example\x7f", "control"},
        {"", "no host"},
        {"https://", "no host"},
        {":8080", "no host"},
        {"quotes.example:", "port ''"},
        {"quotes.example:0", "port '0'"},
        {"quotes.example:65536", "port '65536'"},
        {"quotes.example:+80", "port '+80'"},
        {"quotes.example:http", "port 'http'"},
        {"https:quotes.example", "port 'quotes.example'"},
        {"::1", "brackets"},
        {"[::1", "IPv6"},
        {"[not-an-address]:80", "IPv6"},
        {"[1::2::3]", "IPv6"},
        {"[1:2:3:4:5:6:7:8:9]", "IPv6"},
        {"[::12345]", "IPv6"},
        {"[::ffff:1.2.3.04]", "IPv6"},
        {"[::ffff:1.2.256.4]", "IPv6"},
        {"[]", "IPv6"},
        {"quotes\\example", "character '\\'"},
        {"<quotes.example>", "character '<'"},
    };
    for (const auto &[text, reason] : rows) {
        SCOPED_TRACE(text);
        const HostSettingCheck check = checkHostSetting(text);
        EXPECT_FALSE(check.setting);
        // A substring match lets the wording around the reason change while the named reason
        // stays.
        EXPECT_NE(check.refusal.find(reason), std::string::npos) << check.refusal;
    }
}

TEST(HostSetting, UrlsKeepTheSchemeAndDefaultToPlainHttp)
{
    EXPECT_EQ(urlBase("site.example:8080"), "http://site.example:8080");
    EXPECT_EQ(urlBase("http://site.example"), "http://site.example");
    EXPECT_EQ(urlBase("https://site.example"), "https://site.example");
    EXPECT_EQ(authorityOf("https://site.example:8443"), "site.example:8443");
    EXPECT_EQ(authorityOf("site.example"), "site.example");
}

// The Host line names the port only when it is not the scheme's own: the bytes of a plain
// request stay as they were.
TEST(HostSetting, HttpsUrlsUsePort443AndTheSameHeaderBlock)
{
    struct Row
    {
        const char *url;
        const char *port;
        const char *hostLine;
    };
    // With no port written, splitUrl gives 443 for https, in any letter case, and 80 otherwise.
    // Https on 80 and http on 443 both differ from their scheme's default, so their Host lines
    // name the port.
    const Row rows[] = {
        {"https://quotes.example/altin/", "443", "Host: quotes.example\r\n"},
        {"HTTPS://quotes.example/altin/", "443", "Host: quotes.example\r\n"},
        {"https://quotes.example:8443/altin/", "8443", "Host: quotes.example:8443\r\n"},
        {"https://quotes.example:80/altin/", "80", "Host: quotes.example:80\r\n"},
        {"http://quotes.example:443/altin/", "443", "Host: quotes.example:443\r\n"},
        {"quotes.example/altin/", "80", "Host: quotes.example\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        const HttpUrl url = splitUrl(row.url);
        EXPECT_EQ(url.port, row.port);
        // The header block after the Host line is test::kFixedHeaders for every scheme, and a
        // blank line ends the request.
        EXPECT_EQ(buildRequest("GET", url),
                  std::string("GET /altin/ HTTP/1.0\r\n") + row.hostLine + test::kFixedHeaders
                      + "\r\n");
    }
}

} // namespace
} // namespace zelora
