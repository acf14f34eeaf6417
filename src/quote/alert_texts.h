// What the user reads of a fired alert: the notification's summary and body, and the one line the
// status hint and the log keep of it, in Turkish.
#pragma once

#include "quote/alert_rules.h"
#include "quote/number_format.h"

#include <string>
#include <string_view>

namespace zelora {

struct AlertNotice
{
    // "Altın Satış 2.960,75": name (plainInstrumentName), side and price as the board shows them
    std::string summary;
    std::string body; // "en az 2.950,50 TL", then the update's time on a line of its own
    std::string line; // "Altın Satış 2.960,75 (en az 2.950,50 TL, 14:05)": all of it on one line
};

// "Altın satış en az 2.950,50 TL": how the settings window lists a rule; the name from the names
// table, the price in Turkish grouping with at least the instrument's decimals.
std::string alertSentence(const AlertRule &rule);

// "en az 2.950,50 TL", the line written as the instrument's prices are.
std::string alertRuleText(const AlertRule &rule, const NumberFormat &displayFormat);

// `price` is the number read from the page; `updateTime` as the status line writes it ("14:05").
AlertNotice alertNotice(const AlertRule &rule, double price, const NumberFormat &displayFormat,
                        std::string_view updateTime);

} // namespace zelora
