/*
 * Reads and writes decimal numbers as plain text in the program's two fixed number styles. Display
 * uses '.' for thousands and ',' for decimals, and parsing uses the reverse. Parsing first
 * rewrites accepted text into one fixed form and then reads it with from_chars. Price formatting
 * works from the exact decimal digits of the value, cut to the pattern's decimals, and builds the
 * grouped integer part and the decimals from those digits.
 */
#include "quote/number_format.h"

#include "quote/exact_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
    // Appends the digits that follow to out and returns how many there were.
    std::size_t takeDigits(std::string &out)
    {
        const auto start = m_pos;
        while (!atEnd() && isDigit(m_text[m_pos]))
            out += m_text[m_pos++];
        return m_pos - start;
    }
    void skipLeadingBlanks()
    {
        while (!atEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Rewrites an accepted text as "[-]digits[.digits][e[-]digits]" for from_chars; false when the
// text is not of an accepted form.
bool normalizeNumber(std::string_view text, char decimalSeparator, std::string &out)
{
    NumberScanner scan(text);
    scan.skipLeadingBlanks();
    if (scan.take('-'))
        out += '-';
    else
        scan.take('+');
    std::size_t digits = scan.takeDigits(out);
    if (scan.take(decimalSeparator)) {
        out += '.';
        digits += scan.takeDigits(out);
    }
    // The digits on both sides of the separator are counted together, so ".5" and "5." are
    // accepted but a lone sign or separator is not.
    if (digits == 0)
        return false;
    if (scan.take('e') || scan.take('E')) {
        out += 'e';
        if (scan.take('-'))
            out += '-';
        else
            scan.take('+');
        if (scan.takeDigits(out) == 0)
            return false;
    }
    return scan.atEnd();
}

std::string groupedInteger(std::string_view digits, char separator)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits still to come.
        // For example, "1234567" becomes "1.234.567" with '.'.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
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
    // Any thousands separator rejects the text instead of being skipped. With the parse format,
    // "1,234.5" gives nothing.
    if (text.size() >= kMaxNumberLength
        || text.find(parseFormat.thousandSeparator) != std::string_view::npos)
        return std::nullopt;
    std::string normalized;
    if (!normalizeNumber(text, parseFormat.decimalSeparator, normalized))
        return std::nullopt;
    double value = 0;
    // from_chars rather than strtod: the GUI sets the user's locale, whose decimal point may be
    // ','.
    const auto result
        = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    // Any text that from_chars does not consume fully has already been rejected by
    // normalizeNumber. Infinite results, such as "1e999", are rejected here.
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatPrice(double value, PricePattern pattern, const NumberFormat &displayFormat)
{
    const double magnitude = std::fabs(value);
    // Written as !(a < b) so that NaN also goes to generalText, as do values of 1e18 and above.
    if (!(magnitude < kGeneralFormatFrom))
        return generalText(value, displayFormat.decimalSeparator);
    const int decimals = decimalsOf(pattern);
    DecimalDigits number = exactDigits(magnitude);
    // The digit count kept is the integer digits plus the pattern's decimals, never more than
    // kSignificantDigits. Large values therefore lose their low decimals rather than showing more
    // than 15 significant digits.
    roundHalfUp(number, std::min(number.pointPosition + decimals, kSignificantDigits));

    const std::string &d = number.digits;
    const int point = number.pointPosition;
    // Positions outside the digit string read as '0'. This pads both a short fraction and an
    // integer part whose low digits were cut.
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<std::size_t>(i)] : '0';
    };
    // At least one integer digit, so a value below 1 starts with "0".
    std::string integerDigits(static_cast<std::size_t>(std::max(point, 1)), '0');
    for (int i = 0; i < point; ++i)
        integerDigits[static_cast<std::size_t>(i)] = digitAt(i);

    std::string out;
    // A value that rounds to zero shows no sign.
    if (value < 0 && !d.empty())
        out += '-';
    out += groupedInteger(integerDigits, displayFormat.thousandSeparator);
    out += displayFormat.decimalSeparator;
    // Example: digits "12345" with point 4 and TwoDecimals give "1.234,50" in the display format.
    for (int i = point; i < point + decimals; ++i)
        out += digitAt(i);
    return out;
}

} // namespace zelora
