// What the settings window's lists of instruments offer of a provider: each instrument's symbol,
// which a choice keeps, and the name the list shows.
#pragma once

#include "sources/source_record.h"

#include <string>
#include <vector>

namespace zelora {

struct OfferedInstrument
{
    std::string symbol; // kept by a row or a rule, so a choice keeps its meaning
    std::string name; // shown in the list

    bool operator==(const OfferedInstrument &) const = default;
};

// The instruments of a public provider's answer that a row can keep, each once: those the widget
// knows by their Turkish names in the names table's order, then the others by the source's own
// names (Altınkaynak's "Aciklama"), in Turkish alphabetical order; at most kMaxOfferedSymbols. A
// name that is no clean text or too long for a list is replaced by the symbol.
std::vector<OfferedInstrument> offeredInstruments(const SourceAnswer &answer);

// The symbols of a page, as offeredSymbols orders them, by their names.
std::vector<OfferedInstrument> offeredInstruments(const std::vector<std::string> &symbols);

} // namespace zelora
