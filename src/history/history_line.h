// One line of the price history file: the time, symbol, buy and sell of a quote, written and read
// without Qt, fast enough to read a year of minutes in a blink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelora {

// The first line of every history file; a file that starts otherwise is not ours and is left alone.
inline constexpr std::string_view kHistoryHeader
    = "# Zelora price history 1: time\tsymbol\tbuy\tsell";
// Written in place of a side the page did not give.
inline constexpr std::string_view kMissingPrice = "-";
// Closes a torn last line (a write cut short by a crash) before anything is written after it. A
// torn line closed by a bare line feed could read as a quote with a price cut short; with this it
// always has a field too many or a price that is no number.
inline constexpr std::string_view kTornMark = "\t#torn";
// Longer lines are damaged: a reader never holds more than this of one line.
inline constexpr std::size_t kMaxHistoryLine = 512;

// A quote as the history keeps it: the prices as read, before any rounding for display.
struct HistoryQuote
{
    std::string symbol;
    std::optional<double> buy;
    std::optional<double> sell;
};

struct HistoryTime
{
    std::int64_t utcSeconds = 0; // since 1970-01-01T00:00:00Z
    std::int32_t offsetSeconds = 0; // the writer's offset from UTC at that moment
};

// "2026-12-15T09:14:00+03:00": the moment in the offset's local time.
std::string formatHistoryTime(HistoryTime time);
// The whole line with its line feed; empty for a quote without either side, or with a symbol that
// would break the line (empty, or holding a tab, a line feed or a carriage return).
std::string formatHistoryLine(HistoryTime time, const HistoryQuote &quote);

// A line's fields as they stand in the text.
struct HistoryFields
{
    HistoryTime time;
    std::string_view symbol;
    std::string_view buy;
    std::string_view sell;
};

// Splits a line (without its line feed) and reads its time; nothing for a damaged or foreign line.
// The prices are checked by readHistoryPrice, so that a reader after one symbol reads only its
// prices.
std::optional<HistoryFields> splitHistoryLine(std::string_view line);
// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM".
std::optional<HistoryTime> readHistoryTime(std::string_view text);

enum class PriceText { Missing, Price, Damaged };

namespace detail {

inline constexpr double kPowersOfTen[]
    = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// "123.45" as mantissa / 10^k, read from `at` up to the first byte that is neither a digit nor
// the one point (or `end`), and `at` left there for the caller to check. Exact when the mantissa
// has at most 15 digits: both operands are doubles without rounding and the division rounds once,
// so the result is the correctly rounded value from_chars would give, at a fraction of its cost.
// False for any other form. Inline: a year's chart reads a million of these.
template<bool kBounded>
inline bool scanDecimalDigits(const char *&at, const char *end, double &value)
{
    // Two tight loops, the whole part and the fraction: a branch per digit and no other.
    const auto digitAt = [&end](const char *p, unsigned &digit) {
        return (!kBounded || p != end)
            && (digit = static_cast<unsigned char>(*p) - unsigned('0')) <= 9;
    };
    const char *const start = at;
    std::uint64_t mantissa = 0; // wraps harmlessly past 19 digits: refused below
    unsigned digit = 0;
    for (; digitAt(at, digit); ++at)
        mantissa = mantissa * 10 + digit;
    const auto whole = at - start;
    std::ptrdiff_t fraction = 0;
    if ((!kBounded || at != end) && *at == '.') {
        const char *const fractionStart = ++at;
        for (; digitAt(at, digit); ++at)
            mantissa = mantissa * 10 + digit;
        fraction = at - fractionStart;
        if (fraction == 0)
            return false;
    }
    if (whole + fraction == 0 || whole + fraction > 15)
        return false;
    value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    return true;
}

inline bool scanDecimal(const char *&at, const char *end, double &value)
{
    return scanDecimalDigits<true>(at, end, value);
}

// The same where a byte that is neither a digit nor a point is known to follow (a line feed
// after a buffer's bytes).
inline bool scanDecimal(const char *&at, double &value)
{
    return scanDecimalDigits<false>(at, nullptr, value);
}

// The same, for a field that ends at a tab or at `end`.
inline bool scanShortDecimal(const char *&at, const char *end, double &value)
{
    return scanDecimal(at, end, value) && (at == end || *at == '\t');
}

} // namespace detail

// Every form readHistoryPrice takes besides the short plain decimal.
PriceText readOtherHistoryPrice(std::string_view text, double &value);

// "-" is Missing; a finite plain decimal (with optional exponent) is a Price stored in value.
inline PriceText readHistoryPrice(std::string_view text, double &value)
{
    const char *at = text.data();
    const char *end = at + text.size();
    return detail::scanShortDecimal(at, end, value) && at == end
        ? PriceText::Price
        : readOtherHistoryPrice(text, value);
}

// The whole line read and checked, prices included.
std::optional<HistoryFields> readHistoryLine(std::string_view line);

} // namespace zelora
