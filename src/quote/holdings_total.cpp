/*
 * Keeps the holdings, the last total and the one before it, and rebuilds the display whenever
 * prices or holdings change.
 */
#include "quote/holdings_total.h"

#include <utility>

namespace zelora {

void HoldingsTotal::pricesRead(const SymbolRecords &prices)
{
    m_previousTotal = m_total;
    value(prices);
}

void HoldingsTotal::setHoldings(std::vector<Holding> holdings, const SymbolRecords &prices)
{
    m_holdings = std::move(holdings);
    // Cleared so that no change is shown across an edit of the holdings.
    m_previousTotal.reset();
    value(prices);
}

void HoldingsTotal::value(const SymbolRecords &prices)
{
    const HoldingsValuation valuation = valueHoldings(m_holdings, prices);
    m_total = valuation.total;
    m_display = holdingsDisplay(valuation, m_previousTotal);
}

} // namespace zelora
