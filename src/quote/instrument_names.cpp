/*
 * Maps instrument symbols to a Turkish display name, a row picture, a counting unit and a price
 * pattern, all from one fixed table of twenty entries searched by exact symbol. Every lookup goes
 * through find, so a symbol missing from the table takes each function's fallback. instrumentName
 * returns the symbol unchanged, and plainInstrumentName filters it code point by code point.
 * instrumentPicture gives Unknown, and instrumentUnit falls back to the currency-pair test.
 * pricePattern ignores the table and uses only that test.
 */
#include "quote/instrument_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zelora {

namespace {

using enum InstrumentPicture;

// The symbols are pairwise distinct, so their order matters only to what knownInstruments lists.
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
    // Linear scan with an exact, case-sensitive comparison: "eurtry" is not found and gets the
    // fallbacks.
    const auto found = std::find_if(kKnown.begin(), kKnown.end(),
                                    [symbol](const auto &known) { return known.symbol == symbol; });
    return found == kKnown.end() ? nullptr : &*found;
}

// The code point of the UTF-8 sequence at `at` and its length; length 0 where the bytes are no
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    // Continuation bytes 0x80..0xBF and the leads 0xC0 and 0xC1, which could only start overlong
    // two-byte forms, give length 0; leads above 0xF4 would encode values past U+10FFFF.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {0, 0};
    // 0x7F >> length keeps the payload bits of the lead: 0x1F, 0x0F or 0x07. For the bytes C3 87,
    // code starts at 0x03 and becomes (0x03 << 6) | 0x07 = 0xC7.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    // The smallest code point each length may carry; E0 80 80 decodes to 0, below 0x800, and is
    // rejected as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

bool isKeptInPlainName(char32_t c)
{
    const bool markup = c == '<' || c == '>' || c == '&';
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    // U+061C, U+200B..U+200F and U+202A..U+202E, U+2060..U+206F and U+FEFF: marks, embeddings,
    // overrides and isolates that reorder or hide text; U+2028 and U+2029 break lines.
    const bool format = c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
    // The mask catches the last two code points of every plane: U+FFFE and U+FFFF, U+1FFFE and
    // U+1FFFF, and so on.
    const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    return !markup && !control && !format && !nonCharacter;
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

std::string plainInstrumentName(std::string_view symbol)
{
    if (const KnownInstrument *known = find(symbol))
        return std::string(known->name);
    std::string name;
    for (std::size_t at = 0; at < symbol.size();) {
        const auto [code, length] = decodeAt(symbol, at);
        if (length != 0 && isKeptInPlainName(code))
            name.append(symbol.substr(at, length));
        // A malformed byte is dropped alone and decoding resumes at the next one, so "A", 0xFF,
        // "B" gives "AB".
        at += length == 0 ? 1 : length;
    }
    return name;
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
    // Unknown symbols still count as currency when they look like a pair, so "AUDTRY" is Currency
    // while "ABC" is None.
    return isCurrencyPair(symbol) ? InstrumentUnit::Currency : InstrumentUnit::None;
}

bool isCurrencyPair(std::string_view symbol)
{
    constexpr std::size_t kPairLength = 6;
    // Length six and only capitals A to Z: "USDTRY" passes, while "usdtry", "TRY" and "EURTRY1" do
    // not.
    return symbol.size() == kPairLength && symbol.ends_with("TRY")
        && std::all_of(symbol.begin(), symbol.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

PricePattern pricePattern(std::string_view symbol)
{
    // "EURTRY" gets four decimals; "GLDGR" and every coin symbol get two.
    return isCurrencyPair(symbol) ? PricePattern::FourDecimals : PricePattern::TwoDecimals;
}

} // namespace zelora
