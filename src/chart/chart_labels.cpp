/*
 * Formats the chart's words: Turkish day and month abbreviations, a moment worded for the chart's
 * range, a price in the board's display format with the symbol's decimals, and a signed percentage
 * change. Prices and changes share one display format, made once from default options.
 */
#include "chart/chart_labels.h"

#include "quote/instrument_names.h"
#include "quote/number_format.h"

#include <QDateTime>

#include <array>
#include <cmath>

namespace zelora {
namespace {

const NumberFormat kDisplay = makeDisplayFormat({});

} // namespace

QString turkishDayName(int dayOfWeek)
{
    static const std::array<const char *, 7> kDays
        = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
    // Qt numbers days 1 (Monday) to 7; at() throws std::out_of_range for any other number, as the
    // month lookup does outside 1..12.
    return QString::fromUtf8(kDays.at(static_cast<std::size_t>(dayOfWeek - 1)));
}

QString turkishMonthName(int month)
{
    static const std::array<const char *, 12> kMonths
        = {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    return QString::fromUtf8(kMonths.at(static_cast<std::size_t>(month - 1)));
}

QString momentText(ChartRange range, std::int64_t utcSeconds, const QTimeZone &zone)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds, zone);
    const QString clock = local.time().toString(QStringLiteral("HH:mm"));
    const QString date = QStringLiteral("%1 %2")
                             .arg(local.date().day())
                             .arg(turkishMonthName(local.date().month()));
    switch (range) {
    case ChartRange::Day:
        return clock;
    case ChartRange::Week:
        return turkishDayName(local.date().dayOfWeek()) + QLatin1Char(' ') + clock;
    case ChartRange::Month:
        return date + QLatin1Char(' ') + clock;
    case ChartRange::Year:
        // A year range falls out of the switch to the date alone, e.g. "12 Ara".
        break;
    }
    return date;
}

QString priceText(std::string_view symbol, double price)
{
    return QString::fromStdString(formatPrice(price, pricePattern(symbol), kDisplay));
}

QString changeText(double from, double to)
{
    if (from == 0 || !std::isfinite(from) || !std::isfinite(to))
        return {};
    // Example: from 100 to 99.59 gives -0.41; its magnitude is formatted as "0,41" and the minus
    // is added below.
    const double percent = (to - from) / from * 100;
    const std::string digits = formatPrice(std::fabs(percent), PricePattern::TwoDecimals, kDisplay);
    // The sign follows the rounded digits, so a change of -0.004 % reads "0,00 %", not "-0,00 %".
    const bool isZero = digits == "0,00";
    const char *sign = isZero ? "" : percent > 0 ? "+" : "-";
    return QString::fromLatin1(sign) + QString::fromStdString(digits) + QStringLiteral(" %");
}

} // namespace zelora
