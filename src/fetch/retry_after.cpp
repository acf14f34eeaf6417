/*
 * Turns a Retry-After value into a moment and a 429 or 503 answer into a deadline for holding
 * refreshes back. serverHoldUntil asks retryAfterMoment, which reads an all-digit value as a delay
 * and otherwise tries the three date readers in turn. Each reader checks its layout's fixed
 * positions, then hands the year, month name, day and clock text to moment, which validates them
 * together. monotonicNow stands apart and supplies the clock a hold's length is measured on.
 */
#include "fetch/retry_after.h"

#include <algorithm>
#include <array>
#include <charconv>

#ifdef __linux__
#include <time.h>
#endif

namespace zelora {

namespace {

using namespace std::chrono;

// The cap on any hold; an unreadably large delay is also mapped one second past it so that it gets
// clamped.
constexpr auto kLongestHold = hours(1);

bool isDigits(std::string_view text)
{
    // An empty value is not digits, and signs or spaces are refused, so from_chars never sees "-5"
    // or " 5".
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> number(std::string_view text)
{
    int value = 0;
    if (!isDigits(text))
        return std::nullopt;
    // A value past INT_MAX fails here as out of range, for example "99999999999".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<unsigned> monthOf(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> kMonths
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Returns the month counted from 1; the match is case-sensitive, so "jan" fails.
    for (unsigned i = 0; i < kMonths.size(); ++i)
        if (name == kMonths[i])
            return i + 1;
    return std::nullopt;
}

// "08:49:37"
std::optional<seconds> timeOfDay(std::string_view text)
{
    // Each field must be exactly two digits, so "8:49:37" is refused.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const auto h = number(text.substr(0, 2));
    const auto m = number(text.substr(3, 2));
    const auto s = number(text.substr(6, 2));
    // 60 allows a leap second.
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60)
        return std::nullopt;
    return hours(*h) + minutes(*m) + seconds(*s);
}

std::optional<SystemTime> moment(int y, std::string_view monthName, std::optional<int> d,
                                 std::string_view clock)
{
    const auto m = monthOf(monthName);
    const auto time = timeOfDay(clock);
    if (!m || !d || !time)
        return std::nullopt;
    // The day is never negative, since number only accepts digits; ok() then refuses dates such as
    // 30 Feb.
    const year_month_day date {year(y), month(*m), day(unsigned(*d))};
    if (!date.ok())
        return std::nullopt;
    // A leap second simply rolls over: 23:59:60 becomes midnight of the next day.
    return SystemTime(sys_days(date)) + *time;
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<SystemTime> fixedDate(std::string_view v)
{
    // Positions for "Sun, 06 Nov 1994 08:49:37 GMT": day at 5, month at 8, year at 12, time at 17.
    // The weekday name itself is not checked.
    if (v.size() != 29 || v[3] != ',' || v[4] != ' ' || v[7] != ' ' || v[11] != ' ' || v[16] != ' '
        || v.substr(25) != " GMT")
        return std::nullopt;
    const auto y = number(v.substr(12, 4));
    if (!y)
        return std::nullopt;
    return moment(*y, v.substr(8, 3), number(v.substr(5, 2)), v.substr(17, 8));
}

// "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years from 70 are 19xx, the others 20xx.
std::optional<SystemTime> obsoleteDate(std::string_view v)
{
    // The weekday name may be any length and is not checked; only the 22 characters after the
    // first ", " are read.
    const auto comma = v.find(", ");
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto rest = v.substr(comma + 2);
    if (rest.size() != 22 || rest[2] != '-' || rest[6] != '-' || rest[9] != ' '
        || rest.substr(18) != " GMT")
        return std::nullopt;
    const auto y = number(rest.substr(7, 2));
    if (!y)
        return std::nullopt;
    // For example, "94" gives 1994 and "69" gives 2069.
    return moment(*y >= 70 ? 1900 + *y : 2000 + *y, rest.substr(3, 3), number(rest.substr(0, 2)),
                  rest.substr(10, 8));
}

// "Sun Nov  6 08:49:37 1994"
std::optional<SystemTime> asctimeDate(std::string_view v)
{
    if (v.size() != 24 || v[3] != ' ' || v[7] != ' ' || v[10] != ' ' || v[19] != ' ')
        return std::nullopt;
    // asctime pads a one-digit day with a space, as in "Nov  6", so the day is then the single
    // character at 9.
    const std::string_view dayText = v[8] == ' ' ? v.substr(9, 1) : v.substr(8, 2);
    const auto y = number(v.substr(20, 4));
    if (!y)
        return std::nullopt;
    return moment(*y, v.substr(4, 3), number(dayText), v.substr(11, 8));
}

} // namespace

MonotonicTime monotonicNow()
{
#ifdef __linux__
    // CLOCK_MONOTONIC stops during a suspend, which would stretch a hold by the time asleep.
    timespec now {};
    // Falls back to steady_clock when this call fails or off Linux.
    if (::clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
#endif
    return steady_clock::now().time_since_epoch();
}

std::optional<SystemTime> retryAfterMoment(std::string_view value, SystemTime now)
{
    if (isDigits(value)) {
        // A delay beyond what an int holds is beyond any hold the widget keeps all the same.
        const auto delay = number(value);
        // For example, "120" gives now plus 120 s, and "0" gives now itself, which serverHoldUntil
        // then refuses.
        return now + (delay ? seconds(*delay) : kLongestHold + seconds(1));
    }
    // The first reader that accepts the value wins.
    for (auto read : {fixedDate, obsoleteDate, asctimeDate})
        if (const auto at = read(value))
            return at;
    return std::nullopt;
}

std::optional<SystemTime> serverHoldUntil(int status, std::string_view retryAfter, SystemTime now)
{
    if (status != 429 && status != 503)
        return std::nullopt;
    const auto at = retryAfterMoment(retryAfter, now);
    // A date already past, or a zero delay, holds nothing.
    if (!at || *at <= now)
        return std::nullopt;
    return std::min(*at, now + kLongestHold);
}

} // namespace zelora
