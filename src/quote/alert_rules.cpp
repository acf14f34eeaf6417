/*
 * Decides, update by update, which alert rules fire. isOnRuleSide tests one price against a rule's
 * line. setRules replaces the rule list but carries over the side last seen for each rule that is
 * kept unchanged. evaluate compares each rule's side now with the side it last saw, and fires only
 * on a move onto the rule's side. m_wasOnSide is kept the same length as m_rules and in the same
 * order, which is what lets evaluate index both with i.
 */
#include "quote/alert_rules.h"

#include <algorithm>

namespace zelora {

bool isOnRuleSide(const AlertRule &rule, double price)
{
    // Equal to the line counts as reached in both directions.
    return rule.direction == AlertDirection::AtLeast ? price >= rule.price : price <= rule.price;
}

std::vector<std::string> alertSymbols(const std::vector<AlertRule> &rules)
{
    std::vector<std::string> symbols;
    for (const AlertRule &rule : rules) {
        if (std::find(symbols.begin(), symbols.end(), rule.symbol) == symbols.end())
            symbols.push_back(rule.symbol);
    }
    return symbols;
}

void AlertEngine::setRules(std::vector<AlertRule> rules)
{
    std::vector<std::optional<bool>> wasOnSide(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Matching is by full equality of symbol, side, direction and price, so changing any of
        // them counts as a new rule whose state stays nullopt. When the same rule is held twice,
        // find takes the state of the first copy.
        const auto kept = std::find(m_rules.begin(), m_rules.end(), rules[i]);
        if (kept != m_rules.end())
            wasOnSide[i] = m_wasOnSide[static_cast<std::size_t>(kept - m_rules.begin())];
    }
    m_rules = std::move(rules);
    m_wasOnSide = std::move(wasOnSide);
}

std::vector<AlertFiring> AlertEngine::evaluate(const std::optional<AlertPrices> &prices)
{
    std::vector<AlertFiring> fired;
    if (!prices)
        return fired;
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        const AlertRule &rule = m_rules[i];
        const auto record = prices->find(rule.symbol);
        if (record == prices->end())
            continue;
        // A side the page gave no number for is as absent as a missing symbol: its 0 is no price.
        const bool buy = rule.side == AlertSide::Buy;
        if (!(buy ? record->second.buyRead : record->second.sellRead))
            continue;
        const double price = buy ? record->second.buy : record->second.sell;
        const bool onSide = isOnRuleSide(rule, price);
        // A state of false or nullopt both fire. For example, an AtLeast 2950 rule that sees 2940,
        // then 2960, then 2970 fires once, at 2960, and only re-arms after a price below 2950.
        if (onSide && m_wasOnSide[i] != true)
            fired.push_back({i, price});
        m_wasOnSide[i] = onSide;
    }
    return fired;
}

} // namespace zelora
