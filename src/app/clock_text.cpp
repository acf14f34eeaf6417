/*
 * Reads the hour-minute separator from the locale's short time format and builds a zero-padded
 * 24-hour status time with it.
 */
#include "app/clock_text.h"

namespace zelora {

QString timeSeparator(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (hour < 0)
        return QStringLiteral(":");
    qsizetype start = hour;
    while (start < format.size() && format[start].toLower() == QLatin1Char('h'))
        ++start;
    // For "h.mm AP", the h-run ends at 1 and m is found at 2, giving "."; "HHmm" finds m at start,
    // giving ":".
    const qsizetype minute = format.indexOf(QLatin1Char('m'), start);
    if (minute <= start)
        return QStringLiteral(":");
    return format.mid(start, minute - start);
}

QString statusTimeText(const QTime &time, const QLocale &locale)
{
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(timeSeparator(locale))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace zelora
