// The status line and the hints of a public provider: the prices' own time, the bulletin's date,
// the source's name, and the basis of an indicator the source gave no change for.
#pragma once

#include "sources/providers.h"
#include "sources/source_record.h"

#include <QDateTime>
#include <QTimeZone>
#include <span>
#include <string>
#include <string_view>

namespace zelora {

inline constexpr std::string_view kHintAgainstPreviousBulletin = "Önceki bültene göre";
inline constexpr std::string_view kHintAgainstPreviousPrice = "Önceki fiyata göre";

// The hint under an indicator for the basis of its change; empty for the source's own change.
std::string_view changeBasisHint(ChangeBasis basis);

// The newest own time among the records of the symbols shown; invalid when none has one.
QDateTime newestOwnTime(const SourceAnswer &answer, std::span<const std::string> shownSymbols);

// "Son Güncelleme HH:MM": the prices' own time in the user's time zone, not the moment of reading.
std::string liveStatus(const QDateTime &ownTime, const QTimeZone &userZone);
// "TCMB DD.MM.YYYY": the bulletin's own date.
std::string bulletinStatus(QDate bulletinDate);

// "Kaynak: Altınkaynak"
std::string sourceHintLine(ProviderId id);
// "Fiyatların zamanı: 19.06.2026 16:10"
std::string pricesTimeHintLine(const QDateTime &ownTime, const QTimeZone &userZone);
// "Okunduğu an: 16:11"
std::string readAtHintLine(const QDateTime &readAt, const QTimeZone &userZone);

// The status line's hint after a successful read: the source, the prices' time, the moment read.
std::string sourceStatusHint(ProviderId id, const QDateTime &ownTime, const QDateTime &readAt,
                             const QTimeZone &userZone);

// The hint of an answer that is not the source's format: "Kaynak okunamadı: Altınkaynak".
std::string unreadableSourceHint(std::string_view sourceName);

// "<Kaynak adı> bu fiyatı yayımlamıyor": a row whose instrument the provider does not carry.
std::string notCarriedHint(ProviderId id);

} // namespace zelora
