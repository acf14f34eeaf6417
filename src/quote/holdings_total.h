// The holdings' total as the widget shows it from one update to the next: valued at each page
// read, with its change against the total of the read before.
#pragma once

#include "quote/holdings_value.h"
#include "quote/record_pick.h"

#include <optional>
#include <vector>

namespace zelora {

class HoldingsTotal
{
public:
    // New prices were read: the holdings are valued at them, and the change is told against the
    // total before, when there was one.
    void pricesRead(const SymbolRecords &prices);
    // The holdings the user keeps now, valued at the prices of the last page read. A change of
    // holdings is no change of worth: the change is told again from the next read on.
    void setHoldings(std::vector<Holding> holdings, const SymbolRecords &prices);

    const std::vector<Holding> &holdings() const { return m_holdings; }
    // Empty texts without holdings.
    const HoldingsDisplay &display() const { return m_display; }

private:
    void value(const SymbolRecords &prices);

    std::vector<Holding> m_holdings;
    std::optional<ExactInteger> m_total; // none before a read, or while a price is missing
    std::optional<ExactInteger> m_previousTotal;
    HoldingsDisplay m_display;
};

} // namespace zelora
