#include "quote/alert_prices.h"

#include "quote/page_reader.h"

#include <algorithm>

namespace zelora {

std::optional<AlertPrices> readAlertPrices(std::string_view body, const NumberFormat &parseFormat,
                                           const std::vector<std::string> &symbols)
{
    const auto arrayText = cutQuoteArray(body);
    if (!arrayText)
        return std::nullopt;
    AlertPrices prices;
    // The page reader picks records for a board of three rows; the rules' symbols are read three
    // at a time so that the board and the alerts read every number the same way. The page is read
    // once even without symbols: an unreadable page is not a page without the rules' records.
    for (std::size_t first = 0; first < symbols.size() || first == 0; first += kRowCount) {
        RowSymbols group;
        for (std::size_t i = 0; i < group.size() && first + i < symbols.size(); ++i)
            group[i] = symbols[first + i];
        const auto selection = readQuoteArray(*arrayText, parseFormat, group);
        if (!selection)
            return std::nullopt;
        for (std::size_t i = 0; i < group.size(); ++i) {
            // A record without "sembolkisa" matches an unused (empty) place of the group.
            if (const auto &record = (*selection)[i]; record && !group[i].empty())
                prices.insert_or_assign(group[i], *record);
        }
    }
    return prices;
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

} // namespace zelora
