// The price alert rules kept as alerts/a1..a20 of Zelora.cfg: reading them, saying which cannot
// be used, and storing the list the user edited.
#pragma once

#include "quote/alert_rules.h"
#include "settings/config_document.h"
#include "settings/xml_config.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelora {

inline constexpr std::size_t kMaxAlertRules = 20;

// Why a stored rule cannot be used, in the order they are checked.
enum class AlertRefusal {
    Number, // not named a1..a20, or a name an earlier rule has
    Symbol, // missing, or not usable as a row's symbol
    Side, // side is neither "alis" nor "satis"
    Direction, // both above and below, or neither
    Price // not a price readStoredAlertPrice takes
};

// One child of <alerts> as the file holds it.
struct StoredAlert
{
    std::optional<AlertRule> rule; // none: the rule cannot be used
    AlertRefusal refusal = AlertRefusal::Number; // why, when there is no rule
    QString name; // as read ("a3"); empty for a rule the user made or edited
    // As read, and written back as they are until the user edits the rule; a new or edited
    // rule's own: symbol, side and above or below.
    QList<ConfigAttribute> attributes;

    bool operator==(const StoredAlert &) const = default;
};

// Every child of <alerts>, in file order. A rule is used when its name is a1 to a20 without a
// leading zero and no earlier child has that name, and its attributes read: a gap in the numbers
// is no fault (the next store closes it), while a21 and beyond, a0, a07, b1 or a second a2 are
// kept as unreadable, so that the user sees them and decides. Attributes other than these four
// are ignored and kept.
std::vector<StoredAlert> readStoredAlerts(const ConfigDocument &document);

std::vector<AlertRule> usableAlertRules(const std::vector<StoredAlert> &alerts);

// One line for stderr per unreadable rule, naming it, its attributes and why.
QStringList unreadableAlertReports(const std::vector<StoredAlert> &alerts);
// Why in Turkish, for the settings window ("fiyat okunamıyor").
QString alertRefusalText(AlertRefusal refusal);

// The rule as it is stored: symbol, side ("alis", "satis") and above or below with the price's
// shortest text.
StoredAlert storedAlertFor(const AlertRule &rule);

// The names the list is stored under, in its order. An unreadable entry keeps its own name, and so
// does a readable rule whose name a later unreadable entry repeats, so that what was refused stays
// refused; the other rules are numbered a1, a2, ... into the names left free.
QStringList storedAlertNames(const std::vector<StoredAlert> &alerts);

// Stores the list in this order under storedAlertNames, each with its attributes; no rules leave
// no <alerts> element. A list equal to what the file holds changes nothing.
void storeAlerts(XmlConfig &config, const std::vector<StoredAlert> &alerts);

} // namespace zelora
