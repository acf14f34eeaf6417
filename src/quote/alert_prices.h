// The numbers of the page's records that alert rules look at, read from a quote page body.
#pragma once

#include "quote/alert_rules.h"
#include "quote/number_format.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zelora {

// The last record of each of `symbols` that the page holds, read as the board reads its rows;
// nothing when the page cannot be read. A symbol the page lacks has no entry.
std::optional<AlertPrices> readAlertPrices(std::string_view body, const NumberFormat &parseFormat,
                                           const std::vector<std::string> &symbols);

// The distinct symbols of the rules, in the order they first appear.
std::vector<std::string> alertSymbols(const std::vector<AlertRule> &rules);

} // namespace zelora
