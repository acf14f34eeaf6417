// The price providers: their words and names, the addresses each one asks, and which provider
// and server apply, from the environment, the settings file and the build.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

enum class ProviderId { Altinkaynak, Truncgil, Tcmb, Page, Demo };

// The format of an answer, and so the reader that takes it.
enum class SourceFormat {
    AltinkaynakGold,
    AltinkaynakCurrency,
    TruncgilToday,
    TcmbBulletin,
    QuotePage, // the page reader of the board, for the page and demo providers
};

// How often a provider is asked.
enum class Cadence {
    Page, // every 60 s, as the widget always has
    Live, // every source/interval seconds
    DailyBulletin, // around the bulletin's publication on business days
};

struct Provider
{
    ProviderId id;
    std::string_view word; // ZELORA_SOURCE and source/provider
    std::string_view listName; // the settings window's list ("Altınkaynak (serbest piyasa)")
    std::string_view shortName; // hints ("Kaynak: Altınkaynak")
    Cadence cadence;
};

std::span<const Provider> providers();
const Provider &provider(ProviderId id);

// The provider of an exact word ("tcmb"); nothing for any other text.
std::optional<ProviderId> providerFromWord(QStringView word);

// The demo feed's own server, where the demo provider asks unless pointed elsewhere.
inline constexpr std::string_view kDemoFeedHost = "127.0.0.1:18080";

// One address to ask and how to read its answer.
struct SourceRequest
{
    QUrl url;
    SourceFormat format;
};

// The addresses of a public provider that the wanted symbols need (Altınkaynak: its gold board
// for metals, its currency board for "<code>TRY", only those wanted). `base`, when not empty,
// replaces the scheme, host and port of every address (see rebased). The page and demo providers
// ask the page address of the quote site, built where the page is fetched: none here.
QList<SourceRequest> providerRequests(ProviderId id, const std::vector<std::string> &wantedSymbols,
                                      QStringView base = {});

// The dated bulletin of `date`: https://www.tcmb.gov.tr/kurlar/YYYYMM/DDMMYYYY.xml.
QUrl tcmbBulletinAddress(QDate date, QStringView base = {});

// `address` with the scheme, host and port of `base` ("host[:port]", "http://host[:port]" or
// "https://host[:port]", checked beforehand as every host setting is), keeping its path and
// query. A base without a scheme means http, as ZELORA_QUOTE_HOST always has.
QUrl rebased(const QUrl &address, QStringView base);

// What the build chose (ZELORA_DEFAULT_SOURCE, and the page's host ZELORA_QUOTE_HOST).
struct BuildSource
{
    ProviderId provider = ProviderId::Altinkaynak;
    QString quoteHost;
};

// What this build was configured with: -DZELORA_DEFAULT_SOURCE, and a -DZELORA_QUOTE_HOST that,
// when given, keeps its old meaning (the page at that host).
BuildSource buildSource();

// Each value as the environment or the settings file holds it; nothing where it holds none (an
// empty environment variable counts as none).
struct SourceInputs
{
    std::optional<QString> envSource = {}; // ZELORA_SOURCE
    std::optional<QString> envQuoteHost = {}; // ZELORA_QUOTE_HOST
    std::optional<QString> settingsProvider = {}; // source/provider
    std::optional<QString> settingsQuoteHost = {}; // source/quote
    BuildSource build;
};

struct SourceChoice
{
    ProviderId provider = ProviderId::Altinkaynak;
    // page and demo: the host of the page. Every other provider: the server that replaces its own
    // (ZELORA_QUOTE_HOST with ZELORA_SOURCE), empty for its own addresses.
    QString host;

    bool operator==(const SourceChoice &) const = default;
};

struct SourceDecision
{
    std::optional<SourceChoice> choice;
    // Why ZELORA_SOURCE was refused, for the one line on stderr; empty when a choice was made.
    QString refusal;
};

// First match wins: ZELORA_SOURCE (one of the five words, anything else refused); else
// ZELORA_QUOTE_HOST alone, which means the page at that host; else source/provider (a file with
// source/quote but no source/provider, as older versions wrote it, means the page at that host;
// a provider word that cannot be used falls back to the build's); else the build's choice.
SourceDecision chooseSource(const SourceInputs &inputs);

} // namespace zelora
