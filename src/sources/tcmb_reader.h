// Reading the central bank's bulletin of indicative rates (kurlar/today.xml and the dated
// kurlar/YYYYMM/DDMMYYYY.xml): root Tarih_Date with Tarih="DD.MM.YYYY", one Currency per currency.
#pragma once

#include "sources/source_record.h"

#include <QByteArray>
#include <QDateTime>

namespace zelora {

inline constexpr std::string_view kTcmbName = "TCMB";

// The bulletin is published at 15:30 Istanbul time; its prices' own time is that moment of its
// date.
inline constexpr int kBulletinHour = 15;
inline constexpr int kBulletinMinute = 30;

// Each Currency is found by its Kod (or CurrencyCode) attribute, never by position, and read as
// <Kod>TRY from ForexBuying and ForexSelling divided by its Unit (the yen is per 100). An empty
// element, in any of its forms, is a price not given. The declared encoding (ISO-8859-9 in older
// bulletins, UTF-8 in newer ones) is honoured. Unreadable when the XML is not well formed, its
// root is not Tarih_Date, its Tarih is no date, or it holds no Currency with a code.
SourceAnswer readTcmbBulletin(const QByteArray &body, const QDateTime &readAt);

} // namespace zelora
