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
    return member.value(key).toString().trimmed();
}

// "%-0,62" or "%0,08": the percent sign may stand before or after the number.
void readChange(const QString &written, SourceRecord &record)
{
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
    return member.contains(u"Alış") || member.contains(u"Satış");
}

bool isInDollars(const QString &buy, const QString &sell)
{
    return buy.contains(u'$') || sell.contains(u'$');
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
    const QDateTime time = readIstanbulStamp(root.value(u"Update_Date").toString());
    bool hasInstrument = false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject member = it.value().toObject();
        if (!isInstrument(member))
            continue;
        hasInstrument = true;
        const QString buy = text(member, u"Alış");
        const QString sell = text(member, u"Satış");
        if (isInDollars(buy, sell))
            continue;
        SourceRecord record;
        if (const KnownMember *known = knownMember(it.key()))
            record.symbol = known->symbol;
        else if (isCurrencyKey(it.key()))
            record.symbol = it.key().toStdString() + "TRY";
        else
            record.symbol = record.name = it.key().toStdString();
        record.buy = asPrice(readTurkishValue(member.value(u"Alış")));
        record.sell = asPrice(readTurkishValue(member.value(u"Satış")));
        readChange(text(member, u"Değişim"), record);
        record.ownTime = time;
        answer.records.push_back(std::move(record));
    }
    if (hasInstrument)
        answer.outcome = SourceOutcome::Read;
    return answer;
}

} // namespace zelora
