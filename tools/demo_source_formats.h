// The demo feed's made-up prices in the formats of the public price sources: the dealer's gold and
// currency boards, the hobby feed's today.json and the central bank's bulletin.
#pragma once

#include "tools/demo_price_model.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

namespace zelora {

enum class DemoDealerBoard { Gold, Currency };

// A JSON array of {"Kod", "Aciklama", "Alis", "Satis", "GuncellenmeZamani"} with Turkish-form
// numbers: the gold board in the codes of 2026 (and the dollar ounce), or every lira rate.
// `stamp` is the time of the prices.
QByteArray renderDealerBoard(const std::vector<DemoQuote> &quotes, DemoDealerBoard board,
                             const QDateTime &stamp);

// A JSON object of "Update_Date" and one member per instrument with "Alış", "Satış", "Değişim",
// "Tür"; the ounce in dollars.
QByteArray renderTodayJson(const std::vector<DemoQuote> &quotes, const QDateTime &stamp);

// The bulletin of `date`: Tarih_Date with one Currency per lira rate, the yen per 100. Its rates
// are made up from the previous close and the date alone, so a bulletin never changes.
QByteArray renderBulletin(const std::vector<DemoQuote> &quotes, QDate date);

// The middle rate of a currency in the bulletin of `date`, per one unit.
double bulletinRate(const DemoQuote &quote, QDate date);
// How many units a bulletin quotes a currency for: 100 for the yen, 1 otherwise.
int bulletinUnit(const DemoQuote &quote);

// The date of the newest bulletin at `now`: today from 15:30 Istanbul time on a weekday, else the
// weekday before.
QDate currentBulletinDate(const QDateTime &now);
// The date of a dated bulletin's path ("/kurlar/202606/19062026.xml"); nothing for another path
// or a date whose month folder does not match.
std::optional<QDate> bulletinPathDate(QByteArrayView path);

// The short symbol of a lira rate's quote ("USDTRY") as its currency code ("USD"), else empty.
QString liraRateCode(const DemoQuote &quote);

} // namespace zelora
