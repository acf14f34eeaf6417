// Price alert rules and the engine that decides, update by update, which of them fire.
#pragma once

#include "quote/quote_board.h"
#include "quote/record_pick.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelora {

enum class AlertSide { Buy, Sell };
enum class AlertDirection {
    AtLeast, // "en az": at or above the line
    AtMost // "en çok": at or below the line
};

struct AlertRule
{
    std::string symbol; // a "sembolkisa" of the page, as the rows take them
    AlertSide side = AlertSide::Sell;
    AlertDirection direction = AlertDirection::AtLeast;
    double price = 0;

    bool operator==(const AlertRule &) const = default;
};

// The records of one readable page by symbol, the numbers as read, not as the board rounds them.
using AlertPrices = SymbolRecords;

struct AlertFiring
{
    std::size_t rule = 0; // index into the engine's rules
    double price = 0; // the side's number read from the page
};

bool isOnRuleSide(const AlertRule &rule, double price);

// The distinct symbols of the rules, in the order they first appear.
std::vector<std::string> alertSymbols(const std::vector<AlertRule> &rules);

// Fires a rule when an update finds its price on the rule's side of the line after an update that
// did not (or before any update looked at it); it fires again only once an update has seen the
// price on the other side. The armed state lives in memory only.
class AlertEngine
{
public:
    const std::vector<AlertRule> &rules() const { return m_rules; }

    // A rule equal to one held before keeps what its last evaluation saw; a new or edited rule has
    // seen nothing, so it fires at the first update that finds it true.
    void setRules(std::vector<AlertRule> rules);

    // One update: the page's prices, or nothing when the update brought no fresh prices (a failed
    // request, an unreadable page, prices kept from before). Nothing leaves every rule as it was:
    // a failure between two updates neither fires nor re-arms. A rule whose symbol the page lacks,
    // or whose side the page gave no number for, is not evaluated either.
    std::vector<AlertFiring> evaluate(const std::optional<AlertPrices> &prices);

private:
    std::vector<AlertRule> m_rules;
    // Per rule: whether its last evaluation found the price on its side; empty before any.
    std::vector<std::optional<bool>> m_wasOnSide;
};

} // namespace zelora
