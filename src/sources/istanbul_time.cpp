/*
 * Parses a source time stamp as exactly two space-separated fields, trying the dotted day-first
 * date before the dashed one and the time with seconds before without, and converts the Istanbul
 * wall time to UTC.
 */
#include "sources/istanbul_time.h"

#include <QStringList>

namespace zelora {

QDateTime readIstanbulStamp(const QString &text)
{
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return {};
    QDate date = QDate::fromString(parts[0], u"dd.MM.yyyy");
    if (!date.isValid())
        date = QDate::fromString(parts[0], u"yyyy-MM-dd");
    QTime time = QTime::fromString(parts[1], u"HH:mm:ss");
    if (!time.isValid())
        time = QTime::fromString(parts[1], u"HH:mm");
    if (!date.isValid() || !time.isValid())
        return {};
    return istanbulTime(date, time).toUTC();
}

} // namespace zelora
