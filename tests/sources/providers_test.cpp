/*
 * Tests the provider table and the functions built on it. providers() holds five entries in a
 * fixed order, and providerFromWord matches their words exactly. providerRequests turns a provider
 * and the wanted symbols into request addresses, optionally rebased onto another host.
 * chooseSource decides the source from environment, settings and build inputs, or refuses.
 */
#include "sources/providers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelora {
namespace {

// Flattens the requests to their address strings, keeping their order, so whole lists can be
// compared as one QStringList.
QStringList urls(const QList<SourceRequest> &requests)
{
    QStringList out;
    for (const SourceRequest &r : requests)
        out.append(r.url.toString());
    return out;
}

TEST(Providers, FiveProvidersWithTheirWordsAndNames)
{
    ASSERT_EQ(providers().size(), 5u);
    const char *words[] = {"altinkaynak", "truncgil", "tcmb", "page", "demo"};
    const char *names[]
        = {"Altınkaynak (serbest piyasa)", "Truncgil Finans (serbest piyasa)",
           "TCMB gösterge kurları (günlük)", "Özel adres", "Deneme verisi (uydurma fiyatlar)"};
    for (std::size_t i = 0; i < providers().size(); ++i) {
        const Provider &p = providers()[i];
        EXPECT_EQ(p.word, words[i]);
        EXPECT_EQ(p.listName, names[i]);
        EXPECT_EQ(providerFromWord(QString::fromLatin1(words[i])), p.id);
        // provider(id) must return the very entry held in the table, so the check compares
        // addresses rather than values.
        EXPECT_EQ(&provider(p.id), &p);
    }
    // Matching is exact and case-sensitive, with no trimming and no prefix or partial match. So
    // "Tcmb", " tcmb", "pages" and "altın" are all rejected.
    for (const char *refused : {"", "Tcmb", " tcmb", "tcmb ", "altın", "pages", "0"})
        EXPECT_EQ(providerFromWord(QString::fromUtf8(refused)), std::nullopt) << refused;
}

TEST(Providers, AltinkaynakAsksOnlyTheBoardsTheWantedSymbolsNeed)
{
    using Wanted = std::vector<std::string>;
    const QString gold = "https://static.altinkaynak.com/public/Gold";
    const QString currency = "https://static.altinkaynak.com/public/Currency";
    // Only the boards the wanted symbols need are asked. When both are needed, gold always comes
    // before currency, whatever order the symbols are given in. An empty wish list asks nothing.
    EXPECT_EQ(urls(providerRequests(ProviderId::Altinkaynak, Wanted {"USDTRY", "EURTRY"})),
              QStringList {currency});
    EXPECT_EQ(urls(providerRequests(ProviderId::Altinkaynak, Wanted {"GLDGR", "CEYREKALTIN"})),
              QStringList {gold});
    EXPECT_EQ(urls(providerRequests(ProviderId::Altinkaynak, Wanted {"EURTRY", "USDTRY", "GLDGR"})),
              (QStringList {gold, currency}));
    EXPECT_TRUE(providerRequests(ProviderId::Altinkaynak, Wanted {}).isEmpty());
    const QList<SourceRequest> both
        = providerRequests(ProviderId::Altinkaynak, Wanted {"EURTRY", "GLDGR"});
    // Each request carries the parse format for its board, in the same order as the addresses.
    EXPECT_EQ(both[0].format, SourceFormat::AltinkaynakGold);
    EXPECT_EQ(both[1].format, SourceFormat::AltinkaynakCurrency);
}

TEST(Providers, EachPublicProviderHasItsAddressAndAnOverrideKeepsThePaths)
{
    struct Case
    {
        ProviderId id;
        QString base;
        QStringList expected;
    };
    const std::vector<std::string> wanted {"USDTRY", "GLDGR"};
    // An empty base keeps the public address. A base replaces scheme, host and port but keeps the
    // path: "HTTPS" comes out lowercase, a bare host gets http, and an IPv6 host keeps its
    // brackets. Page and Demo produce no requests here, even with a base.
    const Case cases[] = {
        {ProviderId::Truncgil, {}, {"https://finans.truncgil.com/today.json"}},
        {ProviderId::Tcmb, {}, {"https://www.tcmb.gov.tr/kurlar/today.xml"}},
        {ProviderId::Tcmb, "https://127.0.0.1:8443", {"https://127.0.0.1:8443/kurlar/today.xml"}},
        // Without a scheme a host means http, as ZELORA_QUOTE_HOST always has.
        {ProviderId::Truncgil, "127.0.0.1:18080", {"http://127.0.0.1:18080/today.json"}},
        {ProviderId::Altinkaynak,
         "HTTPS://mirror.example:9443",
         {"https://mirror.example:9443/public/Gold",
          "https://mirror.example:9443/public/Currency"}},
        {ProviderId::Tcmb, "http://[::1]:8080", {"http://[::1]:8080/kurlar/today.xml"}},
        {ProviderId::Page, {}, {}},
        {ProviderId::Demo, "127.0.0.1:18080", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        EXPECT_EQ(urls(providerRequests(c.id, wanted, c.base)), c.expected);
    }
    // The path is kurlar/YYYYMM/DDMMYYYY.xml, so 22 April 2013 gives 201304/22042013.xml.
    EXPECT_EQ(tcmbBulletinAddress(QDate(2013, 4, 22)).toString(),
              "https://www.tcmb.gov.tr/kurlar/201304/22042013.xml");
    EXPECT_EQ(tcmbBulletinAddress(QDate(2026, 1, 2), u"127.0.0.1:18080").toString(),
              "http://127.0.0.1:18080/kurlar/202601/02012026.xml");
    // A port of the address itself goes when the base names none.
    EXPECT_EQ(rebased(QUrl("https://a.example:444/x?y=1"), u"b.example").toString(),
              "http://b.example/x?y=1");
}

// One chooseSource case. "what" labels the trace, and an empty expected value means the inputs
// must be refused.
struct ChoiceCase
{
    const char *what;
    SourceInputs inputs;
    std::optional<SourceChoice> expected;
};

TEST(Providers, TheFirstOfEnvironmentSettingsAndBuildThatNamesASourceApplies)
{
    using enum ProviderId;
    const BuildSource build {Altinkaynak, "127.0.0.1:18080"};
    // Precedence, as the cases show. A non-empty ZELORA_SOURCE wins, and an unknown word there is
    // refused. ZELORA_QUOTE_HOST alone means the page. Otherwise the settings' provider applies,
    // and a settings host without a provider means the page. Anything else gives the build's
    // provider. Hosts are kept only for the page, for demo (the build's host) or with an
    // environment host.
    const ChoiceCase cases[] = {
        {"nothing anywhere: the build's provider",
         {.build = build},
         SourceChoice {Altinkaynak, {}}},
        {"a build of the page keeps its host",
         {.build = {Page, "quotes.example"}},
         SourceChoice {Page, "quotes.example"}},
        {"ZELORA_SOURCE over the settings",
         {.envSource = "tcmb", .settingsProvider = "truncgil", .build = build},
         SourceChoice {Tcmb, {}}},
        {"ZELORA_SOURCE with ZELORA_QUOTE_HOST points the provider at that server",
         {.envSource = "truncgil", .envQuoteHost = "https://127.0.0.1:8443", .build = build},
         SourceChoice {Truncgil, "https://127.0.0.1:8443"}},
        {"ZELORA_SOURCE=page takes the settings' host",
         {.envSource = "page",
          .settingsProvider = "tcmb",
          .settingsQuoteHost = "q.example",
          .build = build},
         SourceChoice {Page, "q.example"}},
        {"ZELORA_SOURCE=demo asks the demo feed",
         {.envSource = "demo", .build = build},
         SourceChoice {Demo, "127.0.0.1:18080"}},
        {"an empty ZELORA_SOURCE counts as none",
         {.envSource = "", .settingsProvider = "tcmb", .build = build},
         SourceChoice {Tcmb, {}}},
        {"ZELORA_QUOTE_HOST alone means the page at that host",
         {.envQuoteHost = "q.example:81", .settingsProvider = "tcmb", .build = build},
         SourceChoice {Page, "q.example:81"}},
        {"the settings' provider; its host field is the page's only",
         {.settingsProvider = "truncgil", .settingsQuoteHost = "q.example", .build = build},
         SourceChoice {Truncgil, {}}},
        {"a file of older versions: source/quote without source/provider is the page",
         {.settingsQuoteHost = "q.example", .build = build},
         SourceChoice {Page, "q.example"}},
        {"the settings' page without a host of its own takes the build's",
         {.settingsProvider = "page", .build = build},
         SourceChoice {Page, "127.0.0.1:18080"}},
        {"an unknown word in the file falls back to the build's provider",
         {.settingsProvider = "yahoo", .settingsQuoteHost = "q.example", .build = build},
         SourceChoice {Altinkaynak, {}}},
        {"an unknown ZELORA_SOURCE is refused",
         {.envSource = "TCMB", .build = build},
         std::nullopt},
        {"refused even with a host",
         {.envSource = "x", .envQuoteHost = "q.example", .build = build},
         std::nullopt},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.what);
        const SourceDecision decision = chooseSource(c.inputs);
        EXPECT_EQ(decision.choice, c.expected);
        // The refusal text is empty exactly when a choice was made, so the two fields never
        // disagree.
        EXPECT_EQ(decision.refusal.isEmpty(), c.expected.has_value());
    }
}

} // namespace
} // namespace zelora
