// The change of a source that gives none: against the previous bulletin (TCMB), or against the
// previous different price read (Altınkaynak).
#pragma once

#include "sources/source_record.h"

#include <map>
#include <optional>
#include <string>

namespace zelora {

// Sets the change of every record with a price against the same symbol's price in the bulletin
// before, where that one has a price too; the sell price is compared, the buy price where the
// sell is not given.
void applyBulletinChanges(SourceAnswer &answer, const SourceAnswer &previousBulletin);

// Remembers, per symbol, the last price read and the one before it that differed; the change of
// a record is against that earlier different price, so an unchanged read keeps the last move.
class PreviousPriceChanges
{
public:
    void apply(SourceAnswer &answer);

private:
    struct Prices
    {
        double last = 0;
        std::optional<double> previousDifferent;
    };
    std::map<std::string, Prices, std::less<>> m_prices;
};

} // namespace zelora
