#include "settings/alert_rules_setting.h"

#include "quote/board_rows.h"
#include "quote/alert_price_text.h"

#include <QSet>
#include <algorithm>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

const QString kAlertsElement = u"alerts"_s;
const QString kSymbol = u"symbol"_s;
const QString kSide = u"side"_s;
const QString kAbove = u"above"_s;
const QString kBelow = u"below"_s;
const QString kBuy = u"alis"_s;
const QString kSell = u"satis"_s;

std::optional<QString> attribute(const QList<ConfigAttribute> &attributes, const QString &name)
{
    for (const ConfigAttribute &a : attributes) {
        if (a.name == name)
            return a.value;
    }
    return std::nullopt;
}

// 1..kMaxAlertRules from "a1".."a20"; none for any other name.
std::optional<std::size_t> ruleNumber(const QString &name)
{
    if (name.size() < 2 || name.front() != u'a' || name.at(1) == u'0')
        return std::nullopt;
    bool ok = false;
    const uint number = QStringView(name).mid(1).toUInt(&ok);
    if (!ok || number < 1 || number > kMaxAlertRules
        || name.size() != 1 + QString::number(number).size())
        return std::nullopt;
    return number;
}

// The rule the attributes describe, or why there is none; the name is checked by the caller.
std::variant<AlertRule, AlertRefusal> ruleFrom(const QList<ConfigAttribute> &attributes)
{
    AlertRule rule;
    const auto symbol = attribute(attributes, kSymbol);
    if (!symbol || !isUsableRowSymbol(symbol->toStdString()))
        return AlertRefusal::Symbol;
    rule.symbol = symbol->toStdString();

    const auto side = attribute(attributes, kSide);
    if (side == kBuy)
        rule.side = AlertSide::Buy;
    else if (side == kSell)
        rule.side = AlertSide::Sell;
    else
        return AlertRefusal::Side;

    const auto above = attribute(attributes, kAbove);
    const auto below = attribute(attributes, kBelow);
    if (above.has_value() == below.has_value())
        return AlertRefusal::Direction;
    rule.direction = above ? AlertDirection::AtLeast : AlertDirection::AtMost;
    const auto price = readStoredAlertPrice((above ? *above : *below).toStdString());
    if (!price)
        return AlertRefusal::Price;
    rule.price = *price;
    return rule;
}

QString englishRefusal(AlertRefusal refusal)
{
    switch (refusal) {
    case AlertRefusal::Number:
        return u"not named a1 to a20, or named as an earlier rule"_s;
    case AlertRefusal::Symbol:
        return u"no usable symbol"_s;
    case AlertRefusal::Side:
        return u"side is neither alis nor satis"_s;
    case AlertRefusal::Direction:
        return u"not exactly one of above and below"_s;
    case AlertRefusal::Price:
        return u"the price is not a decimal number above zero"_s;
    }
    return {};
}

QString attributesText(const QList<ConfigAttribute> &attributes)
{
    QStringList parts;
    for (const ConfigAttribute &a : attributes)
        parts << a.name + u"=\""_s + a.value + u'"';
    return parts.join(u' ');
}

} // namespace

std::vector<StoredAlert> readStoredAlerts(const ConfigDocument &document)
{
    std::vector<StoredAlert> alerts;
    QSet<QString> seen;
    for (const ConfigElement &element : document.children(kAlertsElement)) {
        StoredAlert alert;
        alert.name = element.name;
        alert.attributes = element.attributes;
        const bool numbered = ruleNumber(element.name) && !seen.contains(element.name);
        seen.insert(element.name);
        if (!numbered) {
            alert.refusal = AlertRefusal::Number;
        } else {
            const auto read = ruleFrom(element.attributes);
            if (const auto *rule = std::get_if<AlertRule>(&read))
                alert.rule = *rule;
            else
                alert.refusal = std::get<AlertRefusal>(read);
        }
        alerts.push_back(std::move(alert));
    }
    return alerts;
}

std::vector<AlertRule> usableAlertRules(const std::vector<StoredAlert> &alerts)
{
    std::vector<AlertRule> rules;
    for (const StoredAlert &alert : alerts) {
        if (alert.rule)
            rules.push_back(*alert.rule);
    }
    return rules;
}

QStringList unreadableAlertReports(const std::vector<StoredAlert> &alerts)
{
    QStringList lines;
    for (const StoredAlert &alert : alerts) {
        if (!alert.rule)
            lines << u"zelora: alert rule alerts/"_s + alert.name + u" ("_s
                    + attributesText(alert.attributes)
                    + u") in the settings file cannot be used ("_s + englishRefusal(alert.refusal)
                    + u"); it is ignored"_s;
    }
    return lines;
}

QString alertRefusalText(AlertRefusal refusal)
{
    switch (refusal) {
    case AlertRefusal::Number:
        return u"numarası a1–a20 değil ya da tekrarlanıyor"_s;
    case AlertRefusal::Symbol:
        return u"sembol kullanılamıyor"_s;
    case AlertRefusal::Side:
        return u"alış mı satış mı belli değil"_s;
    case AlertRefusal::Direction:
        return u"en az mı en çok mu belli değil"_s;
    case AlertRefusal::Price:
        return u"fiyat okunamıyor"_s;
    }
    return {};
}

StoredAlert storedAlertFor(const AlertRule &rule)
{
    StoredAlert alert;
    alert.rule = rule;
    alert.attributes = {
        {kSymbol, QString::fromStdString(rule.symbol)},
        {kSide, rule.side == AlertSide::Buy ? kBuy : kSell},
        {rule.direction == AlertDirection::AtLeast ? kAbove : kBelow,
         QString::fromStdString(storedAlertPriceText(rule.price))},
    };
    return alert;
}

QStringList storedAlertNames(const std::vector<StoredAlert> &alerts)
{
    // Names the next read must see as they are: every unreadable entry's, and a readable rule's
    // that a later unreadable entry repeats (renaming it would make the repetition the rule).
    QSet<QString> taken;
    for (const StoredAlert &alert : alerts) {
        if (!alert.rule)
            taken.insert(alert.name);
    }
    QStringList names;
    QSet<QString> kept;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const StoredAlert &alert = alerts[i];
        const bool repeatedLater = alert.rule && !alert.name.isEmpty()
            && std::any_of(alerts.begin() + qsizetype(i) + 1, alerts.end(),
                           [&alert](const StoredAlert &later) {
                               return !later.rule && later.name == alert.name;
                           });
        if (!alert.rule || (repeatedLater && !kept.contains(alert.name))) {
            kept.insert(alert.name);
            names << alert.name;
        } else {
            names << QString();
        }
    }
    std::size_t next = 1;
    for (QString &name : names) {
        if (!name.isEmpty())
            continue;
        while (taken.contains(u'a' + QString::number(next)) || kept.contains(u'a' + QString::number(next)))
            ++next;
        name = u'a' + QString::number(next++);
    }
    return names;
}

void storeAlerts(XmlConfig &config, const std::vector<StoredAlert> &alerts)
{
    const QStringList names = storedAlertNames(alerts);
    QList<ConfigElement> children;
    for (std::size_t i = 0; i < alerts.size(); ++i)
        children.append({names[qsizetype(i)], alerts[i].attributes, {}});
    config.setChildren(kAlertsElement, std::move(children));
}

} // namespace zelora
