// The chart's words: Turkish times ("Pzt", "09:00", "12 Ara"), prices and changes in the board's
// number form.
#pragma once

#include "chart/chart_range.h"

#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <string_view>

namespace zelora {

// "Pzt" .. "Paz" for Qt's day of week 1..7; "Oca" .. "Ara" for month 1..12.
QString turkishDayName(int dayOfWeek);
QString turkishMonthName(int month);

// A moment as the range names it: "09:14" for a day, "Pzt 09:14" for a week, "12 Ara 09:14" for a
// month and "12 Ara" for a year.
QString momentText(ChartRange range, std::int64_t utcSeconds, const QTimeZone &zone);

// "5.790,12": the symbol's decimals, grouped, as the board writes it.
QString priceText(std::string_view symbol, double price);
// "+0,41 %", "-1,20 %", "0,00 %" when it rounds to nothing; empty when `from` is zero.
QString changeText(double from, double to);

} // namespace zelora
