#include "sources/tcmb_reader.h"

#include "sources/istanbul_time.h"
#include "sources/source_numbers.h"

#include <QXmlStreamReader>

namespace zelora {
namespace {

struct CurrencyValues
{
    QString code;
    std::optional<double> unit;
    std::optional<double> buying;
    std::optional<double> selling;
};

bool isCurrencyCode(QStringView code)
{
    if (code.size() != 3 || code == u"TRY")
        return false;
    for (const QChar c : code) {
        if (c < u'A' || c > u'Z')
            return false;
    }
    return true;
}

// Reads one Currency element up to its end; the reader stands on its start.
CurrencyValues readCurrency(QXmlStreamReader &xml)
{
    CurrencyValues values;
    const QXmlStreamAttributes attributes = xml.attributes();
    values.code = attributes.value(QStringLiteral("Kod")).trimmed().toString();
    if (values.code.isEmpty())
        values.code = attributes.value(QStringLiteral("CurrencyCode")).trimmed().toString();
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        std::optional<double> *target = name == u"Unit" ? &values.unit
            : name == u"ForexBuying"                    ? &values.buying
            : name == u"ForexSelling"                   ? &values.selling
                                                        : nullptr;
        if (!target) {
            xml.skipCurrentElement();
            continue;
        }
        // "<X></X>", "<X/>" and blanks only all read as no text at all, hence as no number.
        *target = readPointNumber(xml.readElementText(QXmlStreamReader::SkipChildElements));
    }
    return values;
}

std::optional<double> perUnit(std::optional<double> price, std::optional<double> unit)
{
    // A missing Unit is one; a unit of 0 or less cannot divide a price.
    const double divisor = unit.value_or(1);
    if (!price || divisor <= 0)
        return std::nullopt;
    return asPrice(*price / divisor);
}

void addCurrency(const CurrencyValues &values, const QDateTime &ownTime, SourceAnswer &answer)
{
    if (!isCurrencyCode(values.code))
        return;
    SourceRecord record;
    record.symbol = values.code.toStdString() + "TRY";
    if (findRecord(answer, record.symbol))
        return;
    record.buy = perUnit(values.buying, values.unit);
    record.sell = perUnit(values.selling, values.unit);
    record.ownTime = ownTime;
    answer.records.push_back(std::move(record));
}

} // namespace

SourceAnswer readTcmbBulletin(const QByteArray &body, const QDateTime &readAt)
{
    SourceAnswer answer;
    answer.sourceName = kTcmbName;
    answer.readAt = readAt;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || xml.name() != u"Tarih_Date")
        return answer;
    const QDate date = QDate::fromString(
        xml.attributes().value(QStringLiteral("Tarih")).trimmed().toString(), u"dd.MM.yyyy");
    if (!date.isValid())
        return answer;
    const QDateTime ownTime = istanbulTime(date, QTime(kBulletinHour, kBulletinMinute)).toUTC();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Currency")
            addCurrency(readCurrency(xml), ownTime, answer);
        else
            xml.skipCurrentElement();
    }
    while (!xml.atEnd())
        xml.readNext();
    // A bulletin cut short or broken anywhere is not read at all, rather than read in part.
    if (xml.hasError() || answer.records.empty()) {
        answer.records.clear();
        return answer;
    }
    answer.bulletinDate = date;
    answer.outcome = SourceOutcome::Read;
    return answer;
}

} // namespace zelora
