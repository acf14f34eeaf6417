/*
 * Looks up a source record by symbol and converts it to the board's quote record, keeping whether
 * each price was read.
 */
#include "sources/source_record.h"

#include <algorithm>

namespace zelora {

const SourceRecord *findRecord(const SourceAnswer &answer, std::string_view symbol)
{
    // A linear search in which the first match wins, so with duplicate symbols the earlier record
    // is returned.
    const auto found = std::find_if(answer.records.begin(), answer.records.end(),
                                    [symbol](const SourceRecord &r) { return r.symbol == symbol; });
    return found == answer.records.end() ? nullptr : &*found;
}

QuoteRecord toQuoteRecord(const SourceRecord &record)
{
    QuoteRecord out;
    // A price not given becomes 0 with its read flag false; the flags carry the distinction, not
    // the value.
    out.buy = record.buy.value_or(0);
    out.sell = record.sell.value_or(0);
    out.buyRead = record.buy.has_value();
    out.sellRead = record.sell.has_value();
    out.change = record.change.value_or(0);
    out.changeText = record.changeText;
    return out;
}

} // namespace zelora
