// The holdings kept as holdings/h1..h50 of Zelora.cfg: reading them, saying which cannot be used,
// and storing the list the user edited.
#pragma once

#include "quote/holdings.h"
#include "settings/config_document.h"
#include "settings/xml_config.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelora {

// Why a stored holding cannot be used, in the order they are checked.
enum class StoredHoldingRefusal {
    Number, // not named h1..h50, or a name an earlier holding has
    Symbol, // missing, or not an instrument with a unit
    Amount, // missing, or not a decimal above zero as the file writes them
    Cost // present, but not such a decimal
};

// One child of <holdings> as the file holds it.
struct StoredHolding
{
    std::optional<Holding> holding; // none: the holding cannot be used
    StoredHoldingRefusal refusal = StoredHoldingRefusal::Number; // why, when there is none
    QString name; // as read ("h3"); empty for a holding the user made or edited
    // As read, and written back as they are until the user edits the holding.
    QList<ConfigAttribute> attributes;

    bool operator==(const StoredHolding &) const = default;
};

// Every child of <holdings>, in file order. A holding is used when its name is h1 to h50 without
// a leading zero that no earlier child has, and its attributes read; h51, h07, x1 or a second h2
// are kept as unreadable. Attributes other than symbol, amount and cost are ignored and kept.
std::vector<StoredHolding> readStoredHoldings(const ConfigDocument &document);

std::vector<Holding> usableHoldings(const std::vector<StoredHolding> &holdings);

// One line for stderr per unreadable holding, naming it, its attributes and why.
QStringList unreadableHoldingReports(const std::vector<StoredHolding> &holdings);
// Why in Turkish, for the settings window ("miktar okunamıyor").
QString storedHoldingRefusalText(StoredHoldingRefusal refusal);

// The holding as it is stored: symbol, amount and cost with their shortest texts.
StoredHolding storedHoldingFor(const Holding &holding);

// Stores the list in this order, unreadable entries under their own names and the others numbered
// h1, h2, ... into the names left free; no holdings leave no child. A list equal to what the file
// holds changes nothing.
void storeHoldings(XmlConfig &config, const std::vector<StoredHolding> &holdings);

} // namespace zelora
