/*
 * Converts between the holdings element of the document and StoredHolding values.
 * readStoredHoldings takes each child from numberedChildren and keeps its name and attributes as
 * read. For numbered children only, it passes symbol, amount and cost as UTF-8 strings to
 * readHolding and records either the holding or the refusal. usableHoldings and
 * unreadableHoldingReports split that list. storedHoldingFor builds fresh attributes for a holding
 * the user edited. storeHoldings names every entry through storedEntryNames and replaces the
 * children in one setChildren call.
 */
#include "settings/holdings_setting.h"

#include "settings/numbered_entries.h"

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

const QString kSymbol = u"symbol"_s;
const QString kAmount = u"amount"_s;
const QString kCost = u"cost"_s;

// The children of "holdings" named 'h' followed by 1 to kMaxHoldings.
const NumberedList kHoldingList {u"holdings"_s, u'h', kMaxHoldings};

// An absent attribute stays absent and is not turned into an empty string, so readHolding can tell
// a missing attribute from an empty one.
std::optional<std::string> utf8Attribute(const QList<ConfigAttribute> &attributes, QStringView name)
{
    const auto value = attributeValue(attributes, name);
    return value ? std::optional<std::string>(value->toStdString()) : std::nullopt;
}

// readHolding only refuses symbol, amount or cost; Number arises only from the child's name. The
// return after the switch covers a value outside the enumerators.
StoredHoldingRefusal storedRefusal(HoldingRefusal refusal)
{
    switch (refusal) {
    case HoldingRefusal::Symbol:
        return StoredHoldingRefusal::Symbol;
    case HoldingRefusal::Amount:
        return StoredHoldingRefusal::Amount;
    case HoldingRefusal::Cost:
        return StoredHoldingRefusal::Cost;
    }
    return StoredHoldingRefusal::Symbol;
}

// The English wording for the stderr lines; storedHoldingRefusalText gives the wording of the
// settings window.
QString englishRefusal(StoredHoldingRefusal refusal)
{
    switch (refusal) {
    case StoredHoldingRefusal::Number:
        return u"not named h1 to h50, or named as an earlier holding"_s;
    case StoredHoldingRefusal::Symbol:
        return u"no instrument counted in grams, pieces or currency"_s;
    case StoredHoldingRefusal::Amount:
        return u"the amount is not a decimal number above zero"_s;
    case StoredHoldingRefusal::Cost:
        return u"the cost is not a decimal number above zero"_s;
    }
    return {};
}

} // namespace

std::vector<StoredHolding> readStoredHoldings(const ConfigDocument &document)
{
    std::vector<StoredHolding> holdings;
    for (const NumberedChild &child : numberedChildren(document, kHoldingList)) {
        StoredHolding stored;
        stored.name = child.element.name;
        stored.attributes = child.element.attributes;
        // A child whose name is not in use keeps no holding and the default refusal Number, and
        // its attributes are not checked at all.
        if (child.isNumbered) {
            const QList<ConfigAttribute> &attributes = child.element.attributes;
            const auto symbol = utf8Attribute(attributes, kSymbol);
            const auto amount = utf8Attribute(attributes, kAmount);
            const auto cost = utf8Attribute(attributes, kCost);
            const auto read = readHolding(symbol, amount, cost);
            if (const auto *holding = std::get_if<Holding>(&read))
                stored.holding = *holding;
            else
                stored.refusal = storedRefusal(std::get<HoldingRefusal>(read));
        }
        holdings.push_back(std::move(stored));
    }
    return holdings;
}

std::vector<Holding> usableHoldings(const std::vector<StoredHolding> &holdings)
{
    std::vector<Holding> usable;
    for (const StoredHolding &stored : holdings) {
        if (stored.holding)
            usable.push_back(*stored.holding);
    }
    return usable;
}

QStringList unreadableHoldingReports(const std::vector<StoredHolding> &holdings)
{
    QStringList lines;
    for (const StoredHolding &stored : holdings) {
        // A child named x1 with symbol="X" gives the line: zelora: holding holdings/x1
        // (symbol="X") in the settings file cannot be used (not named h1 to h50, or named as an
        // earlier holding); it is ignored.
        if (!stored.holding)
            lines << u"zelora: holding holdings/"_s + stored.name + u" ("_s
                    + attributesText(stored.attributes)
                    + u") in the settings file cannot be used ("_s + englishRefusal(stored.refusal)
                    + u"); it is ignored"_s;
    }
    return lines;
}

QString storedHoldingRefusalText(StoredHoldingRefusal refusal)
{
    switch (refusal) {
    case StoredHoldingRefusal::Number:
        return u"numarası h1–h50 değil ya da tekrarlanıyor"_s;
    case StoredHoldingRefusal::Symbol:
        return u"enstrüman kullanılamıyor"_s;
    case StoredHoldingRefusal::Amount:
        return u"miktar okunamıyor"_s;
    case StoredHoldingRefusal::Cost:
        return u"maliyet okunamıyor"_s;
    }
    return {};
}

// The name is left empty, so storeHoldings gives the entry a free number. Cost is written only
// when the holding has one.
StoredHolding storedHoldingFor(const Holding &holding)
{
    const StoredHoldingTexts texts = storedHoldingTexts(holding);
    StoredHolding stored;
    stored.holding = holding;
    stored.attributes = {{kSymbol, QString::fromStdString(texts.symbol)},
                         {kAmount, QString::fromStdString(texts.amount)}};
    if (texts.cost)
        stored.attributes.append({kCost, QString::fromStdString(*texts.cost)});
    return stored;
}

void storeHoldings(XmlConfig &config, const std::vector<StoredHolding> &holdings)
{
    std::vector<NumberedEntry> entries;
    // Only a holding that could not be used keeps its name for certain; storedEntryNames decides
    // for the others.
    for (const StoredHolding &stored : holdings)
        entries.push_back({stored.name, stored.holding.has_value()});
    const QStringList names = storedEntryNames(kHoldingList, entries);
    QList<ConfigElement> children;
    for (std::size_t i = 0; i < holdings.size(); ++i)
        children.append({names[qsizetype(i)], holdings[i].attributes, {}});
    // With no holdings left, the element stays only while it still has attributes of its own, such
    // as show.
    config.setChildren(kHoldingList.element, std::move(children));
}

} // namespace zelora
