// Reading the boards of the Altınkaynak dealer (public/Gold and public/Currency): a JSON array of
// {"Kod", "Aciklama" or "MobilAciklama", "Alis", "Satis", "GuncellenmeZamani"}.
#pragma once

#include "sources/source_record.h"

#include <QByteArray>
#include <QDateTime>

namespace zelora {

inline constexpr std::string_view kAltinkaynakName = "Altınkaynak";

enum class AltinkaynakBoard {
    Gold, // gram gold, coins, has, carats, silver: codes of two generations
    Currency, // "USD" is USDTRY
};

// Numbers are read in the Turkish form, times as Istanbul time. Every code of both generations of
// the gold board maps to the board's symbol; an unknown code is listed under its own code and
// description, and a currency the widget has no name for under its description. A price in
// dollars (the ounce) is never a lira price: it is left out. Unreadable when the body is no JSON
// array or holds no record with a code.
SourceAnswer readAltinkaynak(const QByteArray &body, AltinkaynakBoard board,
                             const QDateTime &readAt);

} // namespace zelora
