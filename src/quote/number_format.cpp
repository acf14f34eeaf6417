#include "quote/number_format.h"

#include "quote/exact_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zelora {

namespace {

constexpr std::size_t kMaxNumberLength = 256;
constexpr double kGeneralFormatFrom = 1e18;
constexpr int kSignificantDigits = 15;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class NumberScanner
{
public:
    explicit NumberScanner(std::string_view text)
        : m_text(text)
    { }

    bool atEnd() const { return m_pos == m_text.size(); }
    bool take(char c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    // Steps over the digits that follow and returns how many there were.
    std::size_t skipDigits()
    {
        const auto start = m_pos;
        while (!atEnd() && isDigit(m_text[m_pos]))
            ++m_pos;
        return m_pos - start;
    }
    std::size_t position() const { return m_pos; }
    void skipLeadingBlanks()
    {
        while (!atEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Where an accepted text's parts lie: from_chars reads [start, end) once the decimal separator,
// if any, reads as '.'.
struct NumberParts
{
    const char *start = nullptr; // after leading blanks and a '+'
    const char *separator = nullptr; // the decimal separator, or nullptr
};

// Checks that text is of an accepted form; nothing when it is not.
std::optional<NumberParts> numberParts(std::string_view text, char decimalSeparator)
{
    NumberScanner scan(text);
    scan.skipLeadingBlanks();
    // from_chars takes a '-' but no '+'.
    const bool plus = scan.take('+');
    NumberParts parts;
    parts.start = text.data() + scan.position();
    if (!plus)
        scan.take('-');
    std::size_t digits = scan.skipDigits();
    if (scan.take(decimalSeparator)) {
        parts.separator = text.data() + scan.position() - 1;
        digits += scan.skipDigits();
    }
    if (digits == 0)
        return std::nullopt;
    if (scan.take('e') || scan.take('E')) {
        if (!scan.take('-'))
            scan.take('+');
        if (scan.skipDigits() == 0)
            return std::nullopt;
    }
    if (!scan.atEnd())
        return std::nullopt;
    return parts;
}

std::string groupedInteger(std::string_view digits, char separator)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// 10^decimals, for the two patterns' decimals.
constexpr std::array<std::uint64_t, 5> kPowersOfTen = {1, 10, 100, 1000, 10000};
// Below 10^(15 - decimals) the last decimal shown lies within the 15 significant digits, so a
// price is its magnitude × 10^decimals rounded half up, an integer below 10^15 + 1.
constexpr std::array<double, 5> kScaledBelow = {1e15, 1e14, 1e13, 1e12, 1e11};

// magnitude × 10^decimals rounded half up, on the exact binary value: a finite double is
// m × 2^e with an integer m below 2^53, so m × 10^decimals (below 2^67) divided by 2^-e gives the
// quotient and a remainder to compare with half the divisor. No decimal expansion, no rounding
// of the double's own.
std::uint64_t scaledHalfUp(double magnitude, int decimals)
{
    __extension__ typedef unsigned __int128 Wide; // GCC and Clang; -Wpedantic wants the mark
    constexpr int kFractionBits = 52;
    constexpr std::uint64_t kFractionMask = (std::uint64_t {1} << kFractionBits) - 1;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>(bits >> kFractionBits);
    std::uint64_t m = bits & kFractionMask;
    int e = -1074; // subnormal
    if (biasedExponent != 0) {
        m |= std::uint64_t {1} << kFractionBits;
        e = biasedExponent - 1075;
    }
    const std::uint64_t scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
    if (e >= 0) // an integer below 10^15: exact, and below 2^64 once scaled
        return (m << e) * scale;
    const int shift = -e;
    if (shift >= 128) // m × scale < 2^67 is less than half of 2^shift
        return 0;
    const Wide product = Wide {m} * scale;
    const auto quotient = static_cast<std::uint64_t>(product >> shift);
    const Wide remainder = product - (Wide {quotient} << shift);
    return quotient + (remainder >= (Wide {1} << (shift - 1)) ? 1 : 0);
}

// "[-]d.ddd.ddd,dddd" from the price in units of its last decimal, written from the right.
std::string scaledText(std::uint64_t scaled, int decimals, bool negative,
                       const NumberFormat &displayFormat)
{
    // 20 digits (all a std::uint64_t holds), 6 separators, the decimal separator and a sign.
    std::array<char, 32> buffer;
    char *p = buffer.data() + buffer.size();
    for (int i = 0; i < decimals; ++i, scaled /= 10)
        *--p = static_cast<char>('0' + scaled % 10);
    *--p = displayFormat.decimalSeparator;
    for (int digits = 0; digits == 0 || scaled != 0; ++digits, scaled /= 10) {
        if (digits > 0 && digits % 3 == 0)
            *--p = displayFormat.thousandSeparator;
        *--p = static_cast<char>('0' + scaled % 10);
    }
    if (negative)
        *--p = '-';
    return std::string(p, buffer.data() + buffer.size());
}

int decimalsOf(PricePattern pattern)
{
    return pattern == PricePattern::TwoDecimals ? 2 : 4;
}

} // namespace

NumberFormat makeDisplayFormat(NumberFormat platformDefault)
{
    platformDefault.thousandSeparator = '.';
    platformDefault.decimalSeparator = ',';
    return platformDefault;
}

NumberFormat makeParseFormat(NumberFormat platformDefault)
{
    platformDefault.decimalSeparator = '.';
    platformDefault.thousandSeparator = ',';
    return platformDefault;
}

double readNumber(std::string_view text, const NumberFormat &parseFormat)
{
    return readNumberIfAny(text, parseFormat).value_or(0);
}

std::optional<double> readNumberIfAny(std::string_view text, const NumberFormat &parseFormat)
{
    if (text.size() >= kMaxNumberLength
        || text.find(parseFormat.thousandSeparator) != std::string_view::npos)
        return std::nullopt;
    const auto parts = numberParts(text, parseFormat.decimalSeparator);
    if (!parts)
        return std::nullopt;
    const char *start = parts->start;
    const char *end = text.data() + text.size();
    // Fewer than kMaxNumberLength characters: a copy with '.' for another separator fits here.
    char dotted[kMaxNumberLength];
    if (parts->separator != nullptr && *parts->separator != '.') {
        const auto length = static_cast<std::size_t>(end - start);
        std::memcpy(dotted, start, length);
        dotted[parts->separator - start] = '.';
        start = dotted;
        end = dotted + length;
    }
    double value = 0;
    // from_chars rather than strtod: the GUI sets the user's locale, whose decimal point may be
    // ','.
    const auto result = std::from_chars(start, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatPrice(double value, PricePattern pattern, const NumberFormat &displayFormat)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < kGeneralFormatFrom))
        return generalText(value, displayFormat.decimalSeparator);
    const int decimals = decimalsOf(pattern);
    if (magnitude < kScaledBelow[static_cast<std::size_t>(decimals)]) {
        const std::uint64_t scaled = scaledHalfUp(magnitude, decimals);
        return scaledText(scaled, decimals, value < 0 && scaled != 0, displayFormat);
    }
    DecimalDigits number = exactDigits(magnitude);
    roundHalfUp(number, std::min(number.pointPosition + decimals, kSignificantDigits));

    const std::string &d = number.digits;
    const int point = number.pointPosition;
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<std::size_t>(i)] : '0';
    };
    std::string integerDigits(static_cast<std::size_t>(std::max(point, 1)), '0');
    for (int i = 0; i < point; ++i)
        integerDigits[static_cast<std::size_t>(i)] = digitAt(i);

    std::string out;
    // A value that rounds to zero shows no sign.
    if (value < 0 && !d.empty())
        out += '-';
    out += groupedInteger(integerDigits, displayFormat.thousandSeparator);
    out += displayFormat.decimalSeparator;
    for (int i = point; i < point + decimals; ++i)
        out += digitAt(i);
    return out;
}

} // namespace zelora
