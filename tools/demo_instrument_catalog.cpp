#include "tools/demo_instrument_catalog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zelora {
namespace {

struct Currency
{
    const char *code;
    const char *name;
    double inLira;
};

// Lira prices in the range the widget's board was laid out for; invented, not market data.
constexpr std::array kCurrencies {
    Currency {"USD", "Amerikan Doları", 3.5155},
    Currency {"EUR", "Euro", 3.7520},
    Currency {"GBP", "İngiliz Sterlini", 4.4860},
    Currency {"CHF", "İsviçre Frangı", 3.5850},
    Currency {"JPY", "Japon Yeni", 0.03175},
    Currency {"AUD", "Avustralya Doları", 2.6810},
    Currency {"CAD", "Kanada Doları", 2.6520},
    Currency {"SEK", "İsveç Kronu", 0.4083},
    Currency {"NOK", "Norveç Kronu", 0.4190},
    Currency {"DKK", "Danimarka Kronu", 0.5045},
    Currency {"SAR", "Suudi Arabistan Riyali", 0.9373},
    Currency {"KWD", "Kuveyt Dinarı", 11.6200},
    Currency {"QAR", "Katar Riyali", 0.9654},
    Currency {"AED", "BAE Dirhemi", 0.9569},
    Currency {"RUB", "Rus Rublesi", 0.0612},
    Currency {"CNY", "Çin Yuanı", 0.5164},
    Currency {"AZN", "Azerbaycan Manatı", 2.0670},
    Currency {"BGN", "Bulgar Levası", 1.9180},
    Currency {"RON", "Romen Leyi", 0.8224},
    Currency {"PLN", "Polonya Zlotisi", 0.8897},
    Currency {"CZK", "Çek Korunası", 0.1398},
    Currency {"HUF", "Macar Forinti", 0.01213},
    Currency {"ILS", "İsrail Şekeli", 0.9806},
    Currency {"INR", "Hindistan Rupisi", 0.0545},
    Currency {"KZT", "Kazak Tengesi", 0.01095},
    Currency {"GEL", "Gürcistan Larisi", 1.4510},
    Currency {"UAH", "Ukrayna Grivnası", 0.1346},
    Currency {"EGP", "Mısır Lirası", 0.1950},
    Currency {"ZAR", "Güney Afrika Randı", 0.2691},
    Currency {"MXN", "Meksika Pesosu", 0.1952},
    Currency {"BRL", "Brezilya Reali", 1.1080},
    Currency {"NZD", "Yeni Zelanda Doları", 2.5470},
    Currency {"SGD", "Singapur Doları", 2.5390},
    Currency {"HKD", "Hong Kong Doları", 0.4502},
    Currency {"KRW", "Güney Kore Wonu", 0.003105},
};

constexpr double kGramPerOunce = 31.1035;
constexpr double kGramGold = 127.40; // lira per gram of 24 carat gold, made up

struct Metal
{
    const char *shortSymbol;
    const char *symbol;
    const char *name;
    double price;
    int decimals;
    double spread;
};

const std::array kMetals {
    Metal {"GLDGR", "GLD/GR", "Gram Altın", kGramGold, 2, 0.0030},
    Metal {"GLDGRHAS", "GLDHAS/GR", "Gram Has Altın", kGramGold * 0.995, 2, 0.0030},
    Metal {"CEYREKALTIN", "CEYREK", "Çeyrek Altın", kGramGold * 1.75 * 0.916, 2, 0.0150},
    Metal {"YARIMALTIN", "YARIM", "Yarım Altın", kGramGold * 3.5 * 0.916, 2, 0.0150},
    Metal {"TAMALTIN", "TAM", "Tam Altın", kGramGold * 7.0 * 0.916, 2, 0.0150},
    Metal {"CUMHURIYETALTINI", "CUMHURIYET", "Cumhuriyet Altını", kGramGold * 7.2 * 0.916, 2,
           0.0150},
    Metal {"ATAALTIN", "ATA", "Ata Altın", kGramGold * 7.22 * 0.916, 2, 0.0150},
    Metal {"RESATALTIN", "RESAT", "Reşat Altın", kGramGold * 7.3 * 0.916, 2, 0.0200},
    Metal {"HAMITALTIN", "HAMIT", "Hamit Altın", kGramGold * 7.25 * 0.916, 2, 0.0200},
    Metal {"IKIBUCUKALTIN", "IKIBUCUK", "İkibuçuk Altın", kGramGold * 17.5 * 0.916, 2, 0.0200},
    Metal {"BESLIALTIN", "BESLI", "Beşli Altın", kGramGold * 35.0 * 0.916, 2, 0.0200},
    Metal {"GREMSEALTIN", "GREMSE", "Gremse Altın", kGramGold * 17.54 * 0.916, 2, 0.0200},
    Metal {"YIA22", "AYAR22", "22 Ayar Bilezik", kGramGold * 0.916, 2, 0.0250},
    Metal {"YIA18", "AYAR18", "18 Ayar Altın", kGramGold * 0.750, 2, 0.0300},
    Metal {"YIA14", "AYAR14", "14 Ayar Altın", kGramGold * 0.585, 2, 0.0350},
    Metal {"XAUUSD", "XAU/USD", "Altın Ons (USD)", kGramGold *kGramPerOunce / 3.5155, 2, 0.0004},
    Metal {"XAUEUR", "XAU/EUR", "Altın Ons (EUR)", kGramGold *kGramPerOunce / 3.7520, 2, 0.0004},
    Metal {"XAUKGUSD", "XAUKG/USD", "Kilo Altın (USD)", kGramGold * 1000 / 3.5155, 0, 0.0020},
    Metal {"XAUKGEUR", "XAUKG/EUR", "Kilo Altın (EUR)", kGramGold * 1000 / 3.7520, 0, 0.0020},
    Metal {"XAGUSD", "XAG/USD", "Gümüş Ons (USD)", 16.92, 3, 0.0010},
    Metal {"XAGGR", "XAG/GR", "Gram Gümüş", 16.92 * 3.5155 / kGramPerOunce, 3, 0.0060},
    Metal {"XPTUSD", "XPT/USD", "Platin Ons (USD)", 931.50, 2, 0.0020},
    Metal {"XPDUSD", "XPD/USD", "Paladyum Ons (USD)", 823.40, 2, 0.0025},
};

struct Market
{
    const char *shortSymbol;
    const char *name;
    double price;
    int decimals;
};

constexpr std::array kMarkets {
    Market {"XU100", "BIST 100 Endeksi", 96540.12, 2},
    Market {"XU030", "BIST 30 Endeksi", 118730.55, 2},
    Market {"XU050", "BIST 50 Endeksi", 101220.40, 2},
    Market {"XBANK", "BIST Banka Endeksi", 162310.08, 2},
    Market {"XUSIN", "BIST Sınai Endeksi", 98730.91, 2},
    Market {"BRENT", "Brent Petrol (USD/varil)", 48.62, 2},
    Market {"WTI", "Ham Petrol WTI (USD/varil)", 46.11, 2},
    Market {"NGAS", "Doğal Gaz (USD/MMBtu)", 3.042, 3},
    Market {"COPPER", "Bakır (USD/libre)", 2.6875, 4},
    Market {"WHEAT", "Buğday (USD/kile)", 4.3650, 4},
    Market {"CORN", "Mısır (USD/kile)", 3.7225, 4},
    Market {"SUGAR", "Şeker (USD/libre)", 0.1398, 4},
    Market {"COFFEE", "Kahve (USD/libre)", 1.2865, 4},
    Market {"COTTON", "Pamuk (USD/libre)", 0.7312, 4},
};

// The majors, in the order that decides which side of a cross rate is the base currency.
constexpr std::array kCrossOrder {"EUR", "GBP", "AUD", "NZD", "USD", "CAD",
                                  "CHF", "NOK", "SEK", "DKK", "JPY"};
// Quoted against the dollar only.
constexpr std::array kDollarCrosses {"SAR", "KWD", "QAR", "AED", "RUB", "CNY", "AZN",
                                     "BGN", "RON", "PLN", "CZK", "HUF", "ILS", "INR",
                                     "KZT", "ZAR", "MXN", "BRL", "SGD", "HKD", "KRW"};

const Currency &currency(const QString &code)
{
    for (const auto &c : kCurrencies) {
        if (code == QLatin1String(c.code))
            return c;
    }
    return kCurrencies.front();
}

int decimalsFor(double price)
{
    if (price >= 100)
        return 2;
    return price >= 0.1 ? 4 : 6;
}

void addLiraRates(std::vector<DemoInstrument> &out)
{
    for (const auto &c : kCurrencies) {
        const QString code = QString::fromLatin1(c.code);
        out.push_back({code + QStringLiteral("/TRY"), code + QStringLiteral("TRY"),
                       QString::fromUtf8(c.name), QStringLiteral("doviz"), c.inLira,
                       c.inLira >= 1 ? 0.0020 : 0.0060, decimalsFor(c.inLira),
                       DemoValueStyle::Text});
    }
}

void addCross(std::vector<DemoInstrument> &out, const QString &base, const QString &quote)
{
    const Currency &b = currency(base);
    const Currency &q = currency(quote);
    const double price = b.inLira / q.inLira;
    out.push_back({base + QLatin1Char('/') + quote, base + quote,
                   QString::fromUtf8(b.name) + QStringLiteral(" / ") + QString::fromUtf8(q.name),
                   QStringLiteral("parite"), price, 0.0003, price >= 20 ? 3 : 5,
                   DemoValueStyle::Number});
}

void addCrossRates(std::vector<DemoInstrument> &out)
{
    for (std::size_t i = 0; i < kCrossOrder.size(); ++i) {
        for (std::size_t j = i + 1; j < kCrossOrder.size(); ++j)
            addCross(out, QString::fromLatin1(kCrossOrder[i]), QString::fromLatin1(kCrossOrder[j]));
    }
    for (const char *code : kDollarCrosses)
        addCross(out, QStringLiteral("USD"), QString::fromLatin1(code));
}

void addMetals(std::vector<DemoInstrument> &out)
{
    for (const auto &m : kMetals) {
        out.push_back({QString::fromLatin1(m.symbol), QString::fromLatin1(m.shortSymbol),
                       QString::fromUtf8(m.name), QStringLiteral("altin"), m.price, m.spread,
                       m.decimals, DemoValueStyle::Text});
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
        const double twoTicks = 2 * std::pow(10.0, -in.decimals) / in.startPrice;
        in.spread = std::max(in.spread, twoTicks);
    }
}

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
    static const std::vector<DemoInstrument> catalog = buildCatalog();
    return catalog;
}

} // namespace zelora
