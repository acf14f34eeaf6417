/*
 * Reads the Truncgil JSON board into source records. Each top-level member that has a buy or sell
 * key, and no dollar sign in those texts, becomes one record. Its symbol comes from the known-key
 * table, from a three-letter currency code with "TRY" appended, or else from the raw key, which is
 * also stored as its name. Known and currency records are placed first and unknown keys after,
 * with a repeated symbol dropped. The answer counts as read when at least one record remains.
 */
#include "sources/truncgil_reader.h"

#include "sources/istanbul_time.h"
#include "sources/source_numbers.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zelora {
namespace {

struct KnownMember
{
    QStringView key;
    std::string_view symbol;
};

// Maps source keys to board symbols; knownMember searches it linearly by exact key.
constexpr KnownMember kKnownMembers[] = {
    {u"gram-altin", "GLDGR"},
    {u"gram-has-altin", "GLDGRHAS"},
    {u"22-ayar-bilezik", "YIA22"},
    {u"ceyrek-altin", "CEYREKALTIN"},
    {u"yarim-altin", "YARIMALTIN"},
    {u"tam-altin", "TAMALTIN"},
    {u"cumhuriyet-altini", "CUMHURIYETALTINI"},
    {u"ata-altin", "ATAALTIN"},
    {u"resat-altin", "RESATALTIN"},
    {u"hamit-altin", "HAMITALTIN"},
    {u"ikibucuk-altin", "IKIBUCUKALTIN"},
    {u"besli-altin", "BESLIALTIN"},
    {u"gremse-altin", "GREMSEALTIN"},
    {u"gumus", "XAGGR"},
};

const KnownMember *knownMember(QStringView key)
{
    for (const KnownMember &known : kKnownMembers) {
        if (known.key == key)
            return &known;
    }
    return nullptr;
}

bool isCurrencyKey(QStringView key)
{
    // "USD" gives "USDTRY". Lowercase, non-three-letter keys and "TRY" itself are not currencies.
    if (key.size() != 3 || key == u"TRY")
        return false;
    for (const QChar c : key) {
        if (c < u'A' || c > u'Z')
            return false;
    }
    return true;
}

QString text(const QJsonObject &member, QStringView key)
{
    // A missing or non-string member reads as empty text.
    return member.value(key).toString().trimmed();
}

// "%-0,62" or "%0,08": the percent sign may stand before or after the number.
void readChange(const QString &written, SourceRecord &record)
{
    // "%-0,62" becomes "-0,62", which is -0.62, and "0,08%" becomes 0.08. The text and the Source
    // basis are set only when the number parses.
    QStringView number = written;
    if (number.startsWith(u'%'))
        number = number.sliced(1);
    else if (number.endsWith(u'%'))
        number.chop(1);
    record.change = readTurkishNumber(number);
    if (record.change) {
        record.changeText = number.trimmed().toString().toStdString();
        record.changeBasis = ChangeBasis::Source;
    }
}

bool isInstrument(const QJsonObject &member)
{
    // Members without either price key, such as Update_Date, whose string value converts to an
    // empty object, are skipped.
    return member.contains(u"Alış") || member.contains(u"Satış");
}

bool isInDollars(const QJsonObject &member)
{
    // Only string texts can carry the "$"; a member whose price is a JSON number is never treated
    // as priced in dollars.
    return text(member, u"Alış").contains(u'$') || text(member, u"Satış").contains(u'$');
}

SourceRecord readMember(const QString &key, const QJsonObject &member)
{
    SourceRecord record;
    if (const KnownMember *known = knownMember(key))
        record.symbol = known->symbol;
    else if (isCurrencyKey(key))
        record.symbol = key.toStdString() + "TRY";
    else
        record.symbol = record.name = key.toStdString();
    // asPrice turns a 0, a negative value or an unparsable value into a price not given.
    record.buy = asPrice(readTurkishValue(member.value(u"Alış")));
    record.sell = asPrice(readTurkishValue(member.value(u"Satış")));
    readChange(text(member, u"Değişim"), record);
    return record;
}

} // namespace

SourceAnswer readTruncgil(const QByteArray &body, const QDateTime &readAt)
{
    SourceAnswer answer;
    answer.sourceName = kTruncgilName;
    answer.readAt = readAt;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return answer;
    const QJsonObject root = document.object();
    // One stamp, read once, becomes the own time of every record.
    const QDateTime time = readIstanbulStamp(root.value(u"Update_Date").toString());
    // Members come in the order of their keys; an unknown key never takes the symbol of a known
    // one.
    std::vector<SourceRecord> unknown;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject member = it.value().toObject();
        const QString key = it.key().trimmed();
        if (key.isEmpty() || !isInstrument(member) || isInDollars(member))
            continue;
        SourceRecord record = readMember(key, member);
        record.ownTime = time;
        // Suppose an unknown key "GLDGR" sorts before "gram-altin". It is held aside, "gram-altin"
        // then claims GLDGR, and the held record is dropped in the loop below.
        if (!findRecord(answer, record.symbol))
            (record.name.empty() ? answer.records : unknown).push_back(std::move(record));
    }
    for (SourceRecord &record : unknown) {
        if (!findRecord(answer, record.symbol))
            answer.records.push_back(std::move(record));
    }
    // With no record, the outcome stays Unreadable, even when the body was valid JSON.
    if (!answer.records.empty())
        answer.outcome = SourceOutcome::Read;
    return answer;
}

} // namespace zelora
