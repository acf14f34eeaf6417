#include "sources/offered_instruments.h"

#include "quote/board_rows.h"
#include "quote/clean_text.h"
#include "quote/instrument_names.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace zelora {
namespace {

// Longer than any instrument's name a source is seen to give; a longer one would only widen the
// lists.
constexpr qsizetype kMaxNameCharacters = 64;

std::size_t knownRank(std::string_view symbol)
{
    const auto known = knownInstruments();
    const auto found = std::find_if(known.begin(), known.end(), [symbol](const KnownInstrument &k) {
        return k.symbol == symbol;
    });
    return std::size_t(found - known.begin());
}

// The source's own name of an instrument the widget does not know, as a list may show it.
std::string ownName(const SourceRecord &record)
{
    const QString name = QString::fromStdString(record.name).simplified();
    if (name.isEmpty() || name.size() > kMaxNameCharacters || !isCleanText(record.name))
        return record.symbol;
    return name.toStdString();
}

} // namespace

std::vector<OfferedInstrument> offeredInstruments(const SourceAnswer &answer)
{
    const std::size_t unknownRank = knownInstruments().size();
    std::vector<OfferedInstrument> known;
    std::vector<std::pair<QString, OfferedInstrument>> others; // each with its name to sort by
    // A set, not a look among the earlier ones: an answer of many records must not freeze the
    // settings window.
    std::unordered_set<std::string> seen;
    for (const SourceRecord &record : answer.records) {
        if (!isUsableRowSymbol(record.symbol) || !seen.insert(record.symbol).second)
            continue;
        if (knownRank(record.symbol) < unknownRank) {
            known.push_back({record.symbol, instrumentName(record.symbol)});
        } else {
            OfferedInstrument other {record.symbol, ownName(record)};
            others.emplace_back(QString::fromStdString(other.name), std::move(other));
        }
    }
    std::sort(known.begin(), known.end(), [](const auto &a, const auto &b) {
        return knownRank(a.symbol) < knownRank(b.symbol);
    });
    // "Çeyrek" before "Dolar" and "İsviçre" after "Irak", as a Turkish reader looks for them; the
    // symbol settles equal names, so the order never depends on the answer's.
    const QCollator turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::sort(others.begin(), others.end(), [&turkish](const auto &a, const auto &b) {
        const int order = turkish.compare(a.first, b.first);
        return order != 0 ? order < 0 : a.second.symbol < b.second.symbol;
    });
    for (auto &other : others) {
        if (known.size() >= kMaxOfferedSymbols)
            break;
        known.push_back(std::move(other.second));
    }
    return known;
}

std::vector<OfferedInstrument> offeredInstruments(const std::vector<std::string> &symbols)
{
    std::vector<OfferedInstrument> offered;
    offered.reserve(symbols.size());
    for (const std::string &symbol : symbols)
        offered.push_back({symbol, instrumentName(symbol)});
    return offered;
}

} // namespace zelora
