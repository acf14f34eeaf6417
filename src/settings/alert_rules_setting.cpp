/*
 * Translates between the <alerts> children of the settings document and StoredAlert values.
 * readStoredAlerts checks each child's name and then its attributes in the AlertRefusal order, and
 * keeps every child, either as a usable rule or with the first refusal found. Callers then split
 * that list into rules for use, English lines for stderr and Turkish reasons for the settings
 * window. Storing goes the other way: storedAlertFor builds a rule's attributes, storedAlertNames
 * picks the names, and storeAlerts hands all children to the config as one replacement of
 * <alerts>.
 */
#include "settings/alert_rules_setting.h"

#include "quote/board_rows.h"
#include "quote/alert_price_text.h"
#include "settings/numbered_entries.h"

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

const QString kSymbol = u"symbol"_s;
const QString kSide = u"side"_s;
const QString kAbove = u"above"_s;
const QString kBelow = u"below"_s;
// The side texts as the file holds them; storedAlertFor writes the same texts back, so reading and
// storing agree.
const QString kBuy = u"alis"_s;
const QString kSell = u"satis"_s;

// The <alerts> element, whose children are numbered after the letter 'a' up to kMaxAlertRules, as
// a1 to a20.
const NumberedList kAlertList {u"alerts"_s, u'a', kMaxAlertRules};

// The rule the attributes describe, or why there is none; the name is checked by the caller.
std::variant<AlertRule, AlertRefusal> ruleFrom(const QList<ConfigAttribute> &attributes)
{
    AlertRule rule;
    const auto symbol = attributeValue(attributes, kSymbol);
    // A missing symbol and one not usable as a row's symbol get the same refusal.
    if (!symbol || !isUsableRowSymbol(symbol->toStdString()))
        return AlertRefusal::Symbol;
    rule.symbol = symbol->toStdString();

    const auto side = attributeValue(attributes, kSide);
    // side is an optional, and an absent one equals neither kBuy nor kSell, so a missing side
    // falls through to the Side refusal.
    if (side == kBuy)
        rule.side = AlertSide::Buy;
    else if (side == kSell)
        rule.side = AlertSide::Sell;
    else
        return AlertRefusal::Side;

    const auto above = attributeValue(attributes, kAbove);
    const auto below = attributeValue(attributes, kBelow);
    // Exactly one of above and below must be present. The present one picks the direction and
    // carries the price text: above="35.5" gives AtLeast with the price read from "35.5".
    if (above.has_value() == below.has_value())
        return AlertRefusal::Direction;
    rule.direction = above ? AlertDirection::AtLeast : AlertDirection::AtMost;
    const auto price = readStoredAlertPrice((above ? *above : *below).toStdString());
    if (!price)
        return AlertRefusal::Price;
    rule.price = *price;
    return rule;
}

// English reasons for the stderr reports; the settings window uses alertRefusalText instead.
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
    // Reached only for a value outside the named cases; the report then shows an empty reason.
    return {};
}

} // namespace

std::vector<StoredAlert> readStoredAlerts(const ConfigDocument &document)
{
    std::vector<StoredAlert> alerts;
    // Children that numberedChildren did not mark as numbered get the Number refusal without their
    // attributes being read.
    for (const NumberedChild &child : numberedChildren(document, kAlertList)) {
        StoredAlert alert;
        // Name and attributes are kept for every child, readable or not, so that storeAlerts can
        // write each back as it was.
        alert.name = child.element.name;
        alert.attributes = child.element.attributes;
        if (!child.isNumbered) {
            alert.refusal = AlertRefusal::Number;
        } else {
            const auto read = ruleFrom(child.element.attributes);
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
        // Example: a child a3 with side="x" gives a line naming alerts/a3, its attributes and
        // "side is neither alis nor satis".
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

// The name stays empty, so storedAlertNames numbers this rule into a free name when the list is
// stored.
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
    std::vector<NumberedEntry> entries;
    // Only the name and whether the entry is readable reach storedEntryNames; the attributes play
    // no part in naming.
    for (const StoredAlert &alert : alerts)
        entries.push_back({alert.name, alert.rule.has_value()});
    return storedEntryNames(kAlertList, entries);
}

void storeAlerts(XmlConfig &config, const std::vector<StoredAlert> &alerts)
{
    // names holds one name per alert in the same order, so names[i] belongs to alerts[i].
    const QStringList names = storedAlertNames(alerts);
    QList<ConfigElement> children;
    for (std::size_t i = 0; i < alerts.size(); ++i)
        children.append({names[qsizetype(i)], alerts[i].attributes, {}});
    // setChildren replaces every child of <alerts> at once; an equal list, or an empty one when
    // the file has no <alerts>, leaves the document unchanged.
    config.setChildren(kAlertList.element, std::move(children));
}

} // namespace zelora
