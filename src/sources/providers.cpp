/*
 * Holds the static provider table and the fixed source addresses, builds the requests each
 * provider needs, and works out which provider and host apply. Lookups by id index the table
 * directly, while lookups by word scan it. When a base is given, request and tcmbBulletinAddress
 * redirect their addresses to another server through rebased. chooseSource ranks the environment,
 * settings-file and build inputs and falls back to the build's provider.
 */
#include "sources/providers.h"

#include "quote/instrument_names.h"

#include <QDate>
#include <algorithm>

namespace zelora {
namespace {

// Entries must stay in the order of ProviderId's enumerators, because provider() indexes this
// array by the enum's numeric value.
constexpr Provider kProviders[] = {
    {ProviderId::Altinkaynak, "altinkaynak", "Altınkaynak (serbest piyasa)", "Altınkaynak",
     Cadence::Live},
    {ProviderId::Truncgil, "truncgil", "Truncgil Finans (serbest piyasa)", "Truncgil Finans",
     Cadence::Live},
    {ProviderId::Tcmb, "tcmb", "TCMB gösterge kurları (günlük)", "TCMB", Cadence::DailyBulletin},
    {ProviderId::Page, "page", "Özel adres", "Özel adres", Cadence::Page},
    {ProviderId::Demo, "demo", "Deneme verisi (uydurma fiyatlar)", "Deneme verisi", Cadence::Page},
};

const QString kAltinkaynakGold = QStringLiteral("https://static.altinkaynak.com/public/Gold");
const QString kAltinkaynakCurrency
    = QStringLiteral("https://static.altinkaynak.com/public/Currency");
const QString kTruncgilToday = QStringLiteral("https://finans.truncgil.com/today.json");
const QString kTcmbToday = QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml");
const QString kTcmbDated = QStringLiteral("https://www.tcmb.gov.tr/kurlar/%1/%2.xml");

SourceRequest request(const QString &address, SourceFormat format, QStringView base)
{
    const QUrl url(address);
    return {base.isEmpty() ? url : rebased(url, base), format};
}

QList<SourceRequest> altinkaynakRequests(const std::vector<std::string> &wanted, QStringView base)
{
    // Each board is asked for only when some wanted symbol needs it. An empty list gives no
    // requests, and a list holding both a currency pair and a metal gives both, with the gold
    // board first.
    const bool wantsCurrency = std::any_of(wanted.begin(), wanted.end(),
                                           [](const std::string &s) { return isCurrencyPair(s); });
    const bool wantsGold = std::any_of(wanted.begin(), wanted.end(),
                                       [](const std::string &s) { return !isCurrencyPair(s); });
    QList<SourceRequest> requests;
    if (wantsGold)
        requests.append(request(kAltinkaynakGold, SourceFormat::AltinkaynakGold, base));
    if (wantsCurrency)
        requests.append(request(kAltinkaynakCurrency, SourceFormat::AltinkaynakCurrency, base));
    return requests;
}

QString pageHost(const SourceInputs &inputs)
{
    // A quote host from the settings file wins over the one the build was configured with.
    return inputs.settingsQuoteHost.value_or(inputs.build.quoteHost);
}

// The host of a provider chosen by the settings file or the build.
SourceChoice withOwnHost(ProviderId id, const SourceInputs &inputs)
{
    if (id == ProviderId::Page)
        return {id, pageHost(inputs)};
    if (id == ProviderId::Demo)
        return {id, QString::fromLatin1(kDemoFeedHost)};
    return {id, {}};
}

} // namespace

std::span<const Provider> providers()
{
    return kProviders;
}

const Provider &provider(ProviderId id)
{
    // The id must be one of the five enumerators, since it is used as the index as it stands.
    return kProviders[static_cast<std::size_t>(id)];
}

std::optional<ProviderId> providerFromWord(QStringView word)
{
    for (const Provider &p : kProviders) {
        if (word == QLatin1String(p.word.data(), qsizetype(p.word.size())))
            return p.id;
    }
    return std::nullopt;
}

QList<SourceRequest> providerRequests(ProviderId id, const std::vector<std::string> &wantedSymbols,
                                      QStringView base)
{
    switch (id) {
    case ProviderId::Altinkaynak:
        return altinkaynakRequests(wantedSymbols, base);
    case ProviderId::Truncgil:
        return {request(kTruncgilToday, SourceFormat::TruncgilToday, base)};
    case ProviderId::Tcmb:
        return {request(kTcmbToday, SourceFormat::TcmbBulletin, base)};
    case ProviderId::Page:
    case ProviderId::Demo:
        break;
    }
    return {};
}

QUrl tcmbBulletinAddress(QDate date, QStringView base)
{
    // The folder is named by year then month, and the file by day, month, year, both taken from
    // the same date.
    const QUrl url(kTcmbDated.arg(date.toString(u"yyyyMM"), date.toString(u"ddMMyyyy")));
    return base.isEmpty() ? url : rebased(url, base);
}

QUrl rebased(const QUrl &address, QStringView base)
{
    const QString text = base.trimmed().toString();
    const QUrl server(text.contains(u"://") ? text : QStringLiteral("http://") + text);
    QUrl out = address;
    out.setScheme(server.scheme().toLower());
    out.setHost(server.host());
    // A base without a port gives -1 from port(), which clears any port the address had.
    out.setPort(server.port());
    return out;
}

SourceDecision chooseSource(const SourceInputs &inputs)
{
    // An empty ZELORA_SOURCE is treated as unset. With a valid word, ZELORA_QUOTE_HOST, when
    // present, replaces the host for any provider, not only the page.
    if (inputs.envSource && !inputs.envSource->isEmpty()) {
        const std::optional<ProviderId> id = providerFromWord(*inputs.envSource);
        if (!id)
            return {std::nullopt,
                    QStringLiteral("not one of altinkaynak, truncgil, tcmb, page, demo")};
        if (inputs.envQuoteHost)
            return {SourceChoice {*id, *inputs.envQuoteHost}, {}};
        return {withOwnHost(*id, inputs), {}};
    }
    if (inputs.envQuoteHost)
        return {SourceChoice {ProviderId::Page, *inputs.envQuoteHost}, {}};
    // A stored provider word that is not recognised falls through to the build's choice. The
    // settings quote host is then not used as a page host, because that branch applies only when
    // no provider word is stored.
    if (inputs.settingsProvider) {
        if (const std::optional<ProviderId> id = providerFromWord(*inputs.settingsProvider))
            return {withOwnHost(*id, inputs), {}};
    } else if (inputs.settingsQuoteHost) {
        return {SourceChoice {ProviderId::Page, *inputs.settingsQuoteHost}, {}};
    }
    return {withOwnHost(inputs.build.provider, inputs), {}};
}

} // namespace zelora
