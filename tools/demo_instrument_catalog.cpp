/*
 * Builds the fixed list of instruments the demo feed quotes, once, in the order metals, lira
 * rates, cross rates, markets. Each group is a table turned into DemoInstrument rows by its own
 * add function. Names come from the table or, where the table holds kNamedByTheWidget, from
 * instrumentName. Cross prices are derived from the lira table, so changing a lira price moves
 * every cross that uses it. A last pass widens any spread too narrow for the row's decimals, and
 * demoInstrumentCatalog keeps the result in a function-local static.
 */
#include "tools/demo_instrument_catalog.h"

#include "quote/instrument_names.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zelora {
namespace {

// The instruments the widget names itself take their names from its table, so that the feed and
// the widget never disagree.
constexpr const char *kNamedByTheWidget = nullptr;

// A null ownName selects the widget's name for shortSymbol; any other pointer is read as UTF-8, so
// the Turkish letters in the tables' own names survive.
QString nameOf(const QString &shortSymbol, const char *ownName)
{
    return ownName ? QString::fromUtf8(ownName)
                   : QString::fromStdString(instrumentName(shortSymbol.toStdString()));
}

// One currency with its price in lira; the lira rows, the cross rates and the dollar and euro
// ounce and kilo prices are all computed from inLira.
struct Currency
{
    const char *code;
    const char *name;
    double inLira;
};

// Lira prices near the market's levels of late 2026, so that the board shows numbers of the widths
// users see; invented, not market data.
constexpr double kUsdInLira = 42.95;
constexpr double kEurInLira = 50.20;

// Thirty-five currencies, each becoming one CODE/TRY row; currency() looks codes up here, so every
// code in kCrossOrder and kDollarCrosses needs an entry.
constexpr std::array kCurrencies {
    Currency {"USD", kNamedByTheWidget, kUsdInLira},
    Currency {"EUR", kNamedByTheWidget, kEurInLira},
    Currency {"GBP", kNamedByTheWidget, 57.15},
    Currency {"CHF", kNamedByTheWidget, 53.85},
    Currency {"JPY", kNamedByTheWidget, 0.2772},
    Currency {"AUD", "Avustralya Doları", 28.42},
    Currency {"CAD", "Kanada Doları", 31.06},
    Currency {"SEK", "İsveç Kronu", 4.571},
    Currency {"NOK", "Norveç Kronu", 4.253},
    Currency {"DKK", "Danimarka Kronu", 6.724},
    Currency {"SAR", kNamedByTheWidget, 11.452},
    Currency {"KWD", "Kuveyt Dinarı", 139.85},
    Currency {"QAR", "Katar Riyali", 11.799},
    Currency {"AED", "BAE Dirhemi", 11.695},
    Currency {"RUB", "Rus Rublesi", 0.5368},
    Currency {"CNY", "Çin Yuanı", 6.058},
    Currency {"AZN", "Azerbaycan Manatı", 25.26},
    Currency {"BGN", "Bulgar Levası", 25.67},
    Currency {"RON", "Romen Leyi", 9.862},
    Currency {"PLN", "Polonya Zlotisi", 11.884},
    Currency {"CZK", "Çek Korunası", 2.071},
    Currency {"HUF", "Macar Forinti", 0.1306},
    Currency {"ILS", "İsrail Şekeli", 13.21},
    Currency {"INR", "Hindistan Rupisi", 0.4826},
    Currency {"KZT", "Kazak Tengesi", 0.08431},
    Currency {"GEL", "Gürcistan Larisi", 15.89},
    Currency {"UAH", "Ukrayna Grivnası", 1.0238},
    Currency {"EGP", "Mısır Lirası", 0.9052},
    Currency {"ZAR", "Güney Afrika Randı", 2.497},
    Currency {"MXN", "Meksika Pesosu", 2.347},
    Currency {"BRL", "Brezilya Reali", 8.031},
    Currency {"NZD", "Yeni Zelanda Doları", 24.71},
    Currency {"SGD", "Singapur Doları", 33.27},
    Currency {"HKD", "Hong Kong Doları", 5.521},
    Currency {"KRW", "Güney Kore Wonu", 0.02938},
};

// Grams in a troy ounce: the ounce rows multiply a lira gram price by it and divide by the lira
// price of a dollar or euro.
constexpr double kGramPerOunce = 31.1035;
constexpr double kGramGold = 5812.40; // lira per gram of 24 carat gold, made up
constexpr double kGramSilver = 75.30; // lira per gram of silver, made up
// Fineness of 22 carat gold, used by coin() and by the 22 carat row.
constexpr double k22Carat = 0.916;
// Coins sell above the gold they hold (minting, and the demand at weddings); with it a Tam coin
// costs a little over 40.000 TL, as at the jewellers.
constexpr double kCoinPremium = 1.10;

// Lira for a coin of `grams` of 22 carat gold.
constexpr double coin(double grams)
{
    // Worked example: coin(1.75) = 5812.40 × 1.75 × 0.916 × 1.10 ≈ 10249 lira for a Çeyrek.
    return kGramGold * grams * k22Carat * kCoinPremium;
}

// Unlike a currency, a metal row carries its own decimals and relative spread instead of having
// them derived from its price.
struct Metal
{
    const char *shortSymbol;
    const char *symbol;
    const char *name;
    double price;
    int decimals;
    double spread;
};

// Every price here derives from kGramGold or kGramSilver except the platinum and palladium rows,
// which are fixed dollar prices.
const std::array kMetals {
    Metal {"GLDGR", "GLD/GR", kNamedByTheWidget, kGramGold, 2, 0.0030},
    Metal {"GLDGRHAS", "GLDHAS/GR", kNamedByTheWidget, kGramGold * 0.995, 2, 0.0030},
    Metal {"CEYREKALTIN", "CEYREK", kNamedByTheWidget, coin(1.75), 2, 0.0150},
    Metal {"YARIMALTIN", "YARIM", kNamedByTheWidget, coin(3.5), 2, 0.0150},
    Metal {"TAMALTIN", "TAM", kNamedByTheWidget, coin(7.0), 2, 0.0150},
    Metal {"CUMHURIYETALTINI", "CUMHURIYET", kNamedByTheWidget, coin(7.2), 2, 0.0150},
    Metal {"ATAALTIN", "ATA", kNamedByTheWidget, coin(7.22), 2, 0.0150},
    Metal {"RESATALTIN", "RESAT", kNamedByTheWidget, coin(7.3), 2, 0.0200},
    Metal {"HAMITALTIN", "HAMIT", kNamedByTheWidget, coin(7.25), 2, 0.0200},
    Metal {"IKIBUCUKALTIN", "IKIBUCUK", kNamedByTheWidget, coin(17.5), 2, 0.0200},
    Metal {"BESLIALTIN", "BESLI", kNamedByTheWidget, coin(35.0), 2, 0.0200},
    Metal {"GREMSEALTIN", "GREMSE", kNamedByTheWidget, coin(17.54), 2, 0.0200},
    Metal {"YIA22", "AYAR22", kNamedByTheWidget, kGramGold *k22Carat, 2, 0.0250},
    Metal {"YIA18", "AYAR18", "18 Ayar Altın", kGramGold * 0.750, 2, 0.0300},
    Metal {"YIA14", "AYAR14", "14 Ayar Altın", kGramGold * 0.585, 2, 0.0350},
    Metal {"XAUUSD", "XAU/USD", "Altın Ons (USD)", kGramGold *kGramPerOunce / kUsdInLira, 2,
           0.0004},
    Metal {"XAUEUR", "XAU/EUR", "Altın Ons (EUR)", kGramGold *kGramPerOunce / kEurInLira, 2,
           0.0004},
    Metal {"XAUKGUSD", "XAUKG/USD", "Kilo Altın (USD)", kGramGold * 1000 / kUsdInLira, 0, 0.0020},
    Metal {"XAUKGEUR", "XAUKG/EUR", "Kilo Altın (EUR)", kGramGold * 1000 / kEurInLira, 0, 0.0020},
    Metal {"XAGUSD", "XAG/USD", "Gümüş Ons (USD)", kGramSilver *kGramPerOunce / kUsdInLira, 3,
           0.0010},
    Metal {"XAGGR", "XAG/GR", kNamedByTheWidget, kGramSilver, 3, 0.0060},
    Metal {"XPTUSD", "XPT/USD", "Platin Ons (USD)", 1648.50, 2, 0.0020},
    Metal {"XPDUSD", "XPD/USD", "Paladyum Ons (USD)", 1462.30, 2, 0.0025},
};

// An index or commodity row; addMarkets gives all of them the same 0.0005 spread.
struct Market
{
    const char *shortSymbol;
    const char *name;
    double price;
    int decimals;
};

constexpr std::array kMarkets {
    Market {"XU100", "BIST 100 Endeksi", 11046.12, 2},
    Market {"XU030", "BIST 30 Endeksi", 12138.55, 2},
    Market {"XU050", "BIST 50 Endeksi", 9874.40, 2},
    Market {"XBANK", "BIST Banka Endeksi", 15231.08, 2},
    Market {"XUSIN", "BIST Sınai Endeksi", 12873.91, 2},
    Market {"BRENT", "Brent Petrol (USD/varil)", 63.42, 2},
    Market {"WTI", "Ham Petrol WTI (USD/varil)", 59.81, 2},
    Market {"NGAS", "Doğal Gaz (USD/MMBtu)", 4.512, 3},
    Market {"COPPER", "Bakır (USD/libre)", 5.0215, 4},
    Market {"WHEAT", "Buğday (USD/kile)", 5.3650, 4},
    Market {"CORN", "Mısır (USD/kile)", 4.4225, 4},
    Market {"SUGAR", "Şeker (USD/libre)", 0.1512, 4},
    Market {"COFFEE", "Kahve (USD/libre)", 3.8965, 4},
    Market {"COTTON", "Pamuk (USD/libre)", 0.6512, 4},
};

// The majors, in the order that decides which side of a cross rate is the base currency.
constexpr std::array kCrossOrder {"EUR", "GBP", "AUD", "NZD", "USD", "CAD",
                                  "CHF", "NOK", "SEK", "DKK", "JPY"};
// Quoted against the dollar only.
constexpr std::array kDollarCrosses {"SAR", "KWD", "QAR", "AED", "RUB", "CNY", "AZN",
                                     "BGN", "RON", "PLN", "CZK", "HUF", "ILS", "INR",
                                     "KZT", "ZAR", "MXN", "BRL", "SGD", "HKD", "KRW"};

// Linear search by code; a code missing from kCurrencies yields the first entry, USD, with no sign
// of the miss.
const Currency &currency(const QString &code)
{
    for (const auto &c : kCurrencies) {
        if (code == QLatin1String(c.code))
            return c;
    }
    return kCurrencies.front();
}

// Examples: KWD at 139.85 gets 2 decimals, USD at 42.95 gets 4, KZT at 0.08431 gets 6.
int decimalsFor(double price)
{
    if (price >= 100)
        return 2;
    return price >= 0.1 ? 4 : 6;
}

// Rows cheaper than one lira get a spread of 0.0060 instead of 0.0020; the short symbol CODE+TRY
// is what liraRateCode later strips back to the code.
void addLiraRates(std::vector<DemoInstrument> &out)
{
    for (const auto &c : kCurrencies) {
        const QString code = QString::fromLatin1(c.code);
        const QString shortSymbol = code + QStringLiteral("TRY");
        out.push_back({code + QStringLiteral("/TRY"), shortSymbol, nameOf(shortSymbol, c.name),
                       QStringLiteral("doviz"), c.inLira, c.inLira >= 1 ? 0.0020 : 0.0060,
                       decimalsFor(c.inLira), DemoValueStyle::Text});
    }
}

// The description joins the two lira names, so a currency without its own name falls back to the
// widget's name for CODE+TRY.
void addCross(std::vector<DemoInstrument> &out, const QString &base, const QString &quote)
{
    const Currency &b = currency(base);
    const Currency &q = currency(quote);
    // Quote units per base unit: EUR/GBP = 50.20 / 57.15 ≈ 0.8784, shown with 5 decimals, while
    // USD/JPY = 42.95 / 0.2772 ≈ 154.94 reaches 20 and gets 3.
    const double price = b.inLira / q.inLira;
    out.push_back({base + QLatin1Char('/') + quote, base + quote,
                   nameOf(base + QStringLiteral("TRY"), b.name) + QStringLiteral(" / ")
                       + nameOf(quote + QStringLiteral("TRY"), q.name),
                   QStringLiteral("parite"), price, 0.0003, price >= 20 ? 3 : 5,
                   DemoValueStyle::Number});
}

// Each pair of majors appears once, with the earlier one in kCrossOrder as base: 11 majors give 55
// rows, EUR/GBP first and DKK/JPY last, then 21 USD/code rows follow.
void addCrossRates(std::vector<DemoInstrument> &out)
{
    for (std::size_t i = 0; i < kCrossOrder.size(); ++i) {
        for (std::size_t j = i + 1; j < kCrossOrder.size(); ++j)
            addCross(out, QString::fromLatin1(kCrossOrder[i]), QString::fromLatin1(kCrossOrder[j]));
    }
    for (const char *code : kDollarCrosses)
        addCross(out, QStringLiteral("USD"), QString::fromLatin1(code));
}

// Metal rows keep their table's spread and decimals, though widenNarrowSpreads may still raise the
// spread.
void addMetals(std::vector<DemoInstrument> &out)
{
    for (const auto &m : kMetals) {
        const QString shortSymbol = QString::fromLatin1(m.shortSymbol);
        out.push_back({QString::fromLatin1(m.symbol), shortSymbol, nameOf(shortSymbol, m.name),
                       QStringLiteral("altin"), m.price, m.spread, m.decimals,
                       DemoValueStyle::Text});
    }
}

void addMarkets(std::vector<DemoInstrument> &out)
{
    for (const auto &m : kMarkets) {
        const QString symbol = QString::fromLatin1(m.shortSymbol);
        out.push_back({symbol, symbol, QString::fromUtf8(m.name), QStringLiteral("piyasa"), m.price,
                       0.0005, m.decimals, DemoValueStyle::Number});
    }
}

// Buy and sell must stay apart once rounded to the shown decimals.
void widenNarrowSpreads(std::vector<DemoInstrument> &instruments)
{
    for (DemoInstrument &in : instruments) {
        // Two ticks of the last shown digit, relative to the price. SUGAR at 0.1512 with 4
        // decimals gives 2 × 0.0001 / 0.1512 ≈ 0.00132, above its 0.0005, so that becomes its
        // spread; NGAS at 4.512 with 3 decimals gives about 0.00044 and keeps 0.0005.
        const double twoTicks = 2 * std::pow(10.0, -in.decimals) / in.startPrice;
        in.spread = std::max(in.spread, twoTicks);
    }
}

// The push order fixes each row's position: 23 metals, 35 lira rates, 76 crosses and 14 markets,
// 148 rows in all, every one present before the spreads are widened.
std::vector<DemoInstrument> buildCatalog()
{
    std::vector<DemoInstrument> out;
    addMetals(out);
    addLiraRates(out);
    addCrossRates(out);
    addMarkets(out);
    widenNarrowSpreads(out);
    return out;
}

} // namespace

const std::vector<DemoInstrument> &demoInstrumentCatalog()
{
    // Built on the first call and never changed afterwards, so pointers into the vector, such as
    // DemoQuote::instrument, stay valid for the program's life.
    static const std::vector<DemoInstrument> catalog = buildCatalog();
    return catalog;
}

} // namespace zelora
