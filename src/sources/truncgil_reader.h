// Reading the Truncgil Finans board (today.json): a JSON object of "Update_Date" and one member
// per instrument ("USD", "gram-altin", ...) holding "Alış", "Satış", "Değişim" and "Tür".
#pragma once

#include "sources/source_record.h"

#include <QByteArray>
#include <QDateTime>

namespace zelora {

inline constexpr std::string_view kTruncgilName = "Truncgil Finans";

// Numbers in the Turkish form ("6.383,95"), the change as "%-0,62", times as Istanbul time. A
// member priced in dollars ("$2.327,89", the ounce) is left out. A member the widget does not know
// is listed under its own key. Unreadable when the body is no JSON object or holds no instrument in lira.
SourceAnswer readTruncgil(const QByteArray &body, const QDateTime &readAt);

} // namespace zelora
