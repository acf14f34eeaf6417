#include "quote/alert_texts.h"

#include "quote/alert_price_text.h"
#include "quote/instrument_names.h"

namespace zelora {

std::string alertRuleText(const AlertRule &rule, const NumberFormat &displayFormat)
{
    const std::string_view direction
        = rule.direction == AlertDirection::AtLeast ? "en az " : "en çok ";
    return std::string(direction)
        + formatPrice(rule.price, pricePattern(rule.symbol), displayFormat) + " TL";
}

AlertNotice alertNotice(const AlertRule &rule, double price, const NumberFormat &displayFormat,
                        std::string_view updateTime)
{
    // The same name, pattern and rounding as the board's row for the symbol, so that the
    // notification never quotes a price the board does not show.
    const std::string_view side = rule.side == AlertSide::Buy ? " Alış " : " Satış ";
    const std::string ruleText = alertRuleText(rule, displayFormat);
    AlertNotice notice;
    // The rule's symbol is as the user typed it, and notification services may read markup.
    notice.summary = plainInstrumentName(rule.symbol) + std::string(side)
        + formatPrice(price, pricePattern(rule.symbol), displayFormat);
    notice.body = ruleText + "\n" + std::string(updateTime);
    notice.line = notice.summary + " (" + ruleText + ", " + std::string(updateTime) + ")";
    return notice;
}

std::string alertSentence(const AlertRule &rule)
{
    return instrumentName(rule.symbol)
        + (rule.side == AlertSide::Buy ? " alış" : " satış")
        + (rule.direction == AlertDirection::AtLeast ? " en az " : " en çok ")
        + turkishAlertPriceText(rule.price, pricePattern(rule.symbol)) + " TL";
}

} // namespace zelora
