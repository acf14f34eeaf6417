/*
 * Converts between a quote and one tab-separated line. The time is written in the writer's offset
 * with integer calendar arithmetic, and prices are written in their shortest round-trip form.
 * Reading goes the other way, field by field. splitHistoryLine checks the shape and the time, and
 * readHistoryLine also checks both prices through readHistoryPrice.
 */
#include "history/history_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelora {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms): no time
// zone database, no locale, a few integer operations per line.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count with the year before, so a year runs from March to February and
    // its leap day comes last. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    // The inverse of daysFromCivil; for negative day counts the era is rounded down as well.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds toward minus infinity: floorDiv(-1, 86400) is -1, so one second before 1970 is
    // 1969-12-31T23:59:59 and not a negative second of day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Digits at text[at..at+count) as a number; -1 when any is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        // Bytes below '0' wrap to large unsigned values, so one comparison rejects both sides; the
        // callers check that count bytes exist from at.
        const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

std::optional<std::int32_t> readOffset(std::string_view text)
{
    if (text == "Z")
        return 0;
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    const int hours = digitsAt(text, 1, 2);
    const int minutes = digitsAt(text, 4, 2);
    if (hours < 0 || hours > 18 || minutes < 0 || minutes > 59)
        return std::nullopt;
    // Example: "-03:30" gives 12600 seconds, returned as -12600.
    const std::int32_t offset = (hours * 60 + minutes) * 60;
    return text[0] == '-' ? -offset : offset;
}

} // namespace

std::string formatHistoryTime(HistoryTime time)
{
    const std::int64_t local = time.utcSeconds + time.offsetSeconds;
    const std::int64_t days = floorDiv(local, 86400);
    const std::int64_t secondOfDay = local - days * 86400;
    const CivilDate date = civilFromDays(days);
    // Sign and magnitude are written apart, so an offset of -12600 comes out as "-03:30".
    const std::int32_t offsetMinutes = std::abs(time.offsetSeconds) / 60;
    char buffer[48];
    const int length = std::snprintf(
        buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld%c%02d:%02d",
        static_cast<long long>(date.year), date.month, date.day,
        static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
        static_cast<long long>(secondOfDay % 60), time.offsetSeconds < 0 ? '-' : '+',
        offsetMinutes / 60, offsetMinutes % 60);
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

std::string formatHistoryLine(HistoryTime time, const HistoryQuote &quote)
{
    const auto usable
        = [](const std::optional<double> &price) { return price && std::isfinite(*price); };
    // A symbol with a tab or line break would shift or split the fields, and a quote with neither
    // usable price has nothing to keep.
    if (quote.symbol.empty() || quote.symbol.find_first_of("\t\n\r") != std::string::npos
        || (!usable(quote.buy) && !usable(quote.sell)))
        return {};
    std::string line = formatHistoryTime(time);
    line += '\t';
    line += quote.symbol;
    for (const auto &price : {quote.buy, quote.sell}) {
        line += '\t';
        if (!usable(price)) {
            line += kMissingPrice;
            continue;
        }
        // The shortest text that reads back as the same double: the price exactly as read.
        char buffer[32];
        // The shortest form may use an exponent, such as 1e-07, which the reader takes through
        // readOtherHistoryPrice.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *price);
        line.append(buffer, result.ptr);
    }
    line += '\n';
    return line;
}

std::optional<HistoryTime> readHistoryTime(std::string_view text)
{
    // Twenty bytes is the shortest form, seconds followed by "Z"; the separators are checked
    // before any digit is read.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const auto offset = readOffset(text.substr(19));
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || !offset)
        return std::nullopt;
    const std::int64_t local
        = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400
        + hour * 3600 + minute * 60 + second;
    // The text holds local time, so the offset is subtracted: 09:14:00+03:00 becomes 06:14:00 UTC.
    return HistoryTime {local - *offset, *offset};
}

std::optional<HistoryFields> splitHistoryLine(std::string_view line)
{
    std::string_view fields[4];
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
            return std::nullopt;
        fields[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields[3] = line.substr(start);
    // Exactly four fields: a fifth tab, as a line closed by kTornMark may have, or an empty symbol
    // makes the line damaged.
    if (fields[1].empty() || fields[3].find('\t') != std::string_view::npos)
        return std::nullopt;
    const auto time = readHistoryTime(fields[0]);
    if (!time)
        return std::nullopt;
    return HistoryFields {*time, fields[1], fields[2], fields[3]};
}

PriceText readOtherHistoryPrice(std::string_view text, double &value)
{
    if (text == kMissingPrice)
        return PriceText::Missing;
    // from_chars also takes "inf", "nan" and hexadecimal forms: only a digit or a sign may start.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')
        || text.back() == '.')
        return PriceText::Damaged;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()
        || !std::isfinite(value))
        return PriceText::Damaged;
    return PriceText::Price;
}

std::optional<HistoryFields> readHistoryLine(std::string_view line)
{
    auto fields = splitHistoryLine(line);
    double ignored = 0;
    // The prices are only checked here and their values thrown away; a line with both sides
    // missing is refused, since formatHistoryLine never writes one.
    if (!fields || readHistoryPrice(fields->buy, ignored) == PriceText::Damaged
        || readHistoryPrice(fields->sell, ignored) == PriceText::Damaged
        || (fields->buy == kMissingPrice && fields->sell == kMissingPrice))
        return std::nullopt;
    return fields;
}

} // namespace zelora
