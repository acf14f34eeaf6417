#include "quote/instrument_names.h"

#include <algorithm>
#include <array>

namespace zelora {

namespace {

using enum InstrumentPicture;

constexpr std::array<KnownInstrument, 20> kKnown = {{
    {"EURTRY", "Euro", Euro},
    {"USDTRY", "Dolar", Dollar},
    {"GLDGR", "Altın", Gold},
    {"GBPTRY", "Sterlin", Pound},
    {"CHFTRY", "İsviçre Frangı", Franc},
    {"JPYTRY", "Japon Yeni", Yen},
    {"SARTRY", "Suudi Riyali", Riyal},
    {"GLDGRHAS", "Has Altın", GoldBar},
    {"YIA22", "22 Ayar Bilezik", GoldBar},
    {"CEYREKALTIN", "Çeyrek Altın", GoldCoin},
    {"YARIMALTIN", "Yarım Altın", GoldCoin},
    {"TAMALTIN", "Tam Altın", GoldCoin},
    {"CUMHURIYETALTINI", "Cumhuriyet Altını", GoldCoin},
    {"ATAALTIN", "Ata Altın", GoldCoin},
    {"RESATALTIN", "Reşat Altın", GoldCoin},
    {"HAMITALTIN", "Hamit Altın", GoldCoin},
    {"IKIBUCUKALTIN", "İkibuçuk Altın", GoldCoin},
    {"BESLIALTIN", "Beşli Altın", GoldCoin},
    {"GREMSEALTIN", "Gremse Altın", GoldCoin},
    {"XAGGR", "Gümüş", Silver},
}};

const KnownInstrument *find(std::string_view symbol)
{
    const auto found = std::find_if(kKnown.begin(), kKnown.end(),
                                    [symbol](const auto &known) { return known.symbol == symbol; });
    return found == kKnown.end() ? nullptr : &*found;
}

} // namespace

std::span<const KnownInstrument> knownInstruments()
{
    return kKnown;
}

std::string instrumentName(std::string_view symbol)
{
    const KnownInstrument *known = find(symbol);
    return std::string(known ? known->name : symbol);
}

InstrumentPicture instrumentPicture(std::string_view symbol)
{
    const KnownInstrument *known = find(symbol);
    return known ? known->picture : Unknown;
}

InstrumentUnit instrumentUnit(std::string_view symbol)
{
    switch (instrumentPicture(symbol)) {
    case Gold:
    case GoldBar:
    case Silver:
        return InstrumentUnit::Gram;
    case GoldCoin:
        return InstrumentUnit::Piece;
    case Euro:
    case Dollar:
    case Pound:
    case Franc:
    case Yen:
    case Riyal:
        return InstrumentUnit::Currency;
    case Unknown:
        break;
    }
    return isCurrencyPair(symbol) ? InstrumentUnit::Currency : InstrumentUnit::None;
}

bool isCurrencyPair(std::string_view symbol)
{
    constexpr std::size_t kPairLength = 6;
    return symbol.size() == kPairLength && symbol.ends_with("TRY")
        && std::all_of(symbol.begin(), symbol.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

PricePattern pricePattern(std::string_view symbol)
{
    return isCurrencyPair(symbol) ? PricePattern::FourDecimals : PricePattern::TwoDecimals;
}

} // namespace zelora
