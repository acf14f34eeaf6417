/*
 * Fills in a record's percentage change, either against the same symbol's record in an earlier
 * bulletin or against the last differing price remembered per symbol across calls. Both paths
 * share setChange, which also writes the text. PreviousPriceChanges keeps its map between apply
 * calls, so one instance must see every read, in order.
 */
#include "sources/price_changes.h"

#include <QString>

namespace zelora {
namespace {

std::optional<double> comparedPrice(const SourceRecord &record)
{
    return record.sell ? record.sell : record.buy;
}

void setChange(SourceRecord &record, double now, double before, ChangeBasis basis)
{
    // For 105 now and 100 before this gives 5, written "5,00".
    const double percent = 100 * (now - before) / before;
    record.change = percent;
    // Written as the source's own changes are: decimal comma, two decimals.
    record.changeText = QString::number(percent, 'f', 2).replace(u'.', u',').toStdString();
    // A tiny fall such as -0.001 rounds to "-0,00", which is shown as "0,00".
    if (record.changeText == "-0,00")
        record.changeText = "0,00";
    record.changeBasis = basis;
}

} // namespace

void applyBulletinChanges(SourceAnswer &answer, const SourceAnswer &previousBulletin)
{
    for (SourceRecord &record : answer.records) {
        const SourceRecord *before = findRecord(previousBulletin, record.symbol);
        const std::optional<double> now = comparedPrice(record);
        const std::optional<double> then = before ? comparedPrice(*before) : std::nullopt;
        if (now && then)
            setChange(record, *now, *then, ChangeBasis::PreviousBulletin);
    }
}

void PreviousPriceChanges::apply(SourceAnswer &answer)
{
    for (SourceRecord &record : answer.records) {
        const std::optional<double> now = comparedPrice(record);
        if (!now)
            continue;
        // A symbol's first read only seeds last, and no change is set until a different price
        // arrives. Reads of 100, 100, 102, 102 set nothing twice, then set 2 % against 100 twice.
        auto [it, isNew] = m_prices.try_emplace(record.symbol, Prices {*now, std::nullopt});
        Prices &prices = it->second;
        if (!isNew && prices.last != *now) {
            prices.previousDifferent = prices.last;
            prices.last = *now;
        }
        if (prices.previousDifferent)
            setChange(record, *now, *prices.previousDifferent, ChangeBasis::PreviousPrice);
    }
}

} // namespace zelora
