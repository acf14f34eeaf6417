// Istanbul time, in which the public sources stamp their prices and the bulletin is published.
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace zelora {

// Turkey has kept UTC+3 all year since September 2016, without daylight saving time. A fixed
// offset needs no time zone database, which a minimal system may lack, and cannot be wrong about
// a rule that no longer changes.
inline constexpr int kIstanbulUtcOffsetSeconds = 3 * 60 * 60;

inline QTimeZone istanbulZone()
{
    return QTimeZone(kIstanbulUtcOffsetSeconds);
}

// A wall-clock time in Istanbul, as the moment it is.
inline QDateTime istanbulTime(QDate date, QTime time)
{
    return QDateTime(date, time, istanbulZone());
}

// The moment as Istanbul's wall clock shows it.
inline QDateTime inIstanbul(const QDateTime &moment)
{
    return moment.toTimeZone(istanbulZone());
}

} // namespace zelora

namespace zelora {

// A time stamp of a public source in Istanbul time, "29.06.2026 13:47:54" or
// "2026-06-29 13:47:54" (seconds optional), as the moment in UTC; invalid for any other text.
QDateTime readIstanbulStamp(const QString &text);

} // namespace zelora
