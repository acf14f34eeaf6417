// The instruments Zelora knows by name: their Turkish names, the picture a row shows for them, and
// how their prices are written. Hints, screen readers, the rows page and the demo feed name them
// all from here.
#pragma once

#include "quote/number_format.h"

#include <span>
#include <string>
#include <string_view>

namespace zelora {

enum class InstrumentPicture {
    Euro,
    Dollar,
    Gold, // the gram
    Pound,
    Franc,
    Yen,
    Riyal,
    GoldCoin, // every coin kind
    GoldBar, // has and 22-carat gold
    Silver,
    Unknown
};

struct KnownInstrument
{
    std::string_view symbol; // "sembolkisa" on the page
    std::string_view name; // UTF-8
    InstrumentPicture picture;
};

std::span<const KnownInstrument> knownInstruments();

// The Turkish name of a known symbol ("Çeyrek Altın"); any other symbol is its own name.
std::string instrumentName(std::string_view symbol);
InstrumentPicture instrumentPicture(std::string_view symbol);
// The name as a notification or a screen reader may take it, whatever the symbol was typed or sent
// as: a known symbol's Turkish name; any other symbol without what could change how it reads or
// how a receiver interprets it: '<', '>' and '&' (markup), control characters, bidirectional and
// other invisible format characters, line and paragraph separators, non-characters, and bytes that
// are no UTF-8.
std::string plainInstrumentName(std::string_view symbol);

// How an amount of the instrument is counted: "12,5 gram Altın", "3 adet Çeyrek Altın", and a
// currency in itself ("1.500 Dolar").
enum class InstrumentUnit {
    Gram, // gram, has and 22-carat gold, silver
    Piece, // every coin kind
    Currency, // the known currencies and any other currency pair
    None // nothing Zelora knows how to count
};
InstrumentUnit instrumentUnit(std::string_view symbol);

// Six capital letters ending in "TRY": a currency against the lira.
bool isCurrencyPair(std::string_view symbol);
// Four decimals for a currency pair, two for every other instrument.
PricePattern pricePattern(std::string_view symbol);

} // namespace zelora
