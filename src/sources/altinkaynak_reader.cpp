#include "sources/altinkaynak_reader.h"

#include "quote/instrument_names.h"
#include "sources/istanbul_time.h"
#include "sources/source_numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelora {
namespace {

struct GoldCode
{
    QStringView code;
    std::string_view symbol;
    // 3 for the codes of 2026, 2 for the older ones: the record of a newer code wins over an older
    // one of the same symbol, and any known code over a code the widget does not know (1).
    int generation;
};

// The dealer renamed its codes in 2026 and both forms are still served; each maps to one symbol.
constexpr GoldCode kGoldCodes[] = {
    {u"GA", "GLDGR", 2},       {u"PGA", "GLDGR", 3},     {u"C", "CEYREKALTIN", 2},
    {u"PC", "CEYREKALTIN", 3}, {u"Y", "YARIMALTIN", 2},  {u"PY", "YARIMALTIN", 3},
    {u"T", "TAMALTIN", 2}, // "Teklik"
    {u"PT", "TAMALTIN", 3},    {u"A_T", "ATAALTIN", 2},  {u"PA", "ATAALTIN", 3},
    {u"R", "RESATALTIN", 2},   {u"PR", "RESATALTIN", 3}, {u"B", "YIA22", 2}, // 22 ayar bilezik
    {u"PB", "YIA22", 3},       {u"AG", "XAGGR", 2},      {u"AG_T", "XAGGR", 2},
    {u"HH_T", "GLDGRHAS", 2},
};

const GoldCode *goldCode(QStringView code)
{
    for (const GoldCode &known : kGoldCodes) {
        if (known.code == code)
            return &known;
    }
    return nullptr;
}

// Quoted in dollars: the ounce ("XAUUSD"), and any other rate against the dollar; "USD" itself is
// the dollar in lira.
bool isDollarPrice(QStringView code)
{
    return code.size() > 3 && code.endsWith(u"USD");
}

bool isCurrencyCode(QStringView code)
{
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        if (c < u'A' || c > u'Z')
            return false;
    }
    return code != u"TRY";
}

std::string ownName(const QJsonObject &item)
{
    QString name = item.value(u"Aciklama").toString().trimmed();
    if (name.isEmpty())
        name = item.value(u"MobilAciklama").toString().trimmed();
    return name.toStdString();
}

// The record of one element and the generation of its code; 0 when it is to be left out.
int readItem(const QJsonObject &item, AltinkaynakBoard board, SourceRecord &record)
{
    const QString code = item.value(u"Kod").toString().trimmed();
    if (code.isEmpty() || isDollarPrice(code))
        return 0;
    int generation = 2;
    if (board == AltinkaynakBoard::Currency && isCurrencyCode(code)) {
        record.symbol = code.toStdString() + "TRY";
        // A currency the names table lacks ("AUDTRY") is listed by the dealer's name of it.
        if (instrumentPicture(record.symbol) == InstrumentPicture::Unknown)
            record.name = ownName(item);
    } else if (const GoldCode *known = board == AltinkaynakBoard::Gold ? goldCode(code) : nullptr) {
        record.symbol = known->symbol;
        generation = known->generation;
    } else {
        generation = 1;
        record.symbol = code.toStdString();
        record.name = ownName(item);
        if (record.name.empty())
            record.name = record.symbol;
    }
    record.buy = asPrice(readTurkishValue(item.value(u"Alis")));
    record.sell = asPrice(readTurkishValue(item.value(u"Satis")));
    record.ownTime = readIstanbulStamp(item.value(u"GuncellenmeZamani").toString());
    return generation;
}

} // namespace

SourceAnswer readAltinkaynak(const QByteArray &body, AltinkaynakBoard board,
                             const QDateTime &readAt)
{
    SourceAnswer answer;
    answer.sourceName = kAltinkaynakName;
    answer.readAt = readAt;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return answer;
    std::vector<int> generations;
    for (const QJsonValue &value : document.array()) {
        SourceRecord record;
        const int generation = value.isObject() ? readItem(value.toObject(), board, record) : 0;
        if (generation == 0)
            continue;
        const SourceRecord *same = findRecord(answer, record.symbol);
        if (!same) {
            answer.records.push_back(std::move(record));
            generations.push_back(generation);
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(same - answer.records.data());
        if (generation > generations[at]) {
            answer.records[at] = std::move(record);
            generations[at] = generation;
        }
    }
    if (!answer.records.empty())
        answer.outcome = SourceOutcome::Read;
    return answer;
}

} // namespace zelora
