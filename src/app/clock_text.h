// The update time of the status line: two-digit hour and minute with the user's time separator.
#pragma once

#include <QLocale>
#include <QTime>

namespace zelora {

// The separator the locale puts between hour and minute in its short time format; ":" when the
// format shows none.
QString timeSeparator(const QLocale &locale);

// "hh:nn": 00-23 hours, whatever 12/24-hour habit the locale has, then the locale's separator.
QString statusTimeText(const QTime &time, const QLocale &locale);

} // namespace zelora
