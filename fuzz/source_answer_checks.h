// What every reader of a public source promises, whatever the bytes: checked by its fuzz target.
#pragma once

#include "sources/source_record.h"

#include <QTimeZone>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace zelora::fuzz {

// A price is given only as a finite number above 0; a change only as a finite number.
inline void checkGiven(const std::optional<double> &price)
{
    if (price && (!std::isfinite(*price) || *price <= 0))
        std::abort();
}

// A read answer holds records of distinct, non-empty symbols; an unreadable one holds none; both
// name their source.
inline void checkAnswer(const SourceAnswer &answer, std::string_view source)
{
    if (answer.sourceName != source)
        std::abort();
    if (answer.outcome == SourceOutcome::Unreadable) {
        if (!answer.records.empty())
            std::abort();
        return;
    }
    if (answer.records.empty())
        std::abort();
    std::set<std::string> symbols;
    for (const SourceRecord &record : answer.records) {
        if (record.symbol.empty() || !symbols.insert(record.symbol).second)
            std::abort();
        checkGiven(record.buy);
        checkGiven(record.sell);
        if (record.change && !std::isfinite(*record.change))
            std::abort();
        if (record.change.has_value() != (record.changeBasis != ChangeBasis::None))
            std::abort();
    }
}

} // namespace zelora::fuzz
