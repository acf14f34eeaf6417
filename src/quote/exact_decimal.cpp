/*
 * Converts doubles to exact decimal digits and rounds them as the board's number texts need.
 * exactDigits asks to_chars for enough scientific digits that nothing is rounded, and
 * shortestDigits asks for the shortest form that reads back as the same double. Both parse the
 * result through scientificDigits into DecimalDigits. roundHalfUp cuts to a count of significant
 * digits on those decimal digits. generalText chains exactDigits, rounding to 15 digits and a
 * plain or exponent layout.
 */
#include "quote/exact_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zelora {

namespace {

constexpr int kSignificantDigits = 15;

// Digits after the first one that to_chars must produce so that nothing is rounded: a double
// m·2^e with e < 0 has at most about 17 + 0.7·|e| significant digits, 767 at the very most.
int exactPrecision(double magnitude)
{
    int binaryExponent = 0;
    // frexp writes magnitude as f·2^binaryExponent with f in [0.5, 1), so a 53-bit significand has
    // the unit 2^(binaryExponent - 53).
    std::frexp(magnitude, &binaryExponent);
    const int e = binaryExponent - 53;
    // For e >= 0 the value is an integer of about 0.301·binaryExponent digits; otherwise each
    // binary place below one adds about 0.7 of a digit. Example: 0.5 gives binaryExponent 0 and e
    // = -53, so 18 + (371 + 9) / 10 = 56. The cap of 780 keeps the output inside the 800-byte
    // buffer.
    const int bound = e >= 0 ? 2 + binaryExponent * 31 / 100 : 18 + (-e * 7 + 9) / 10;
    return std::min(bound, 780);
}

void stripTrailingZeros(std::string &digits)
{
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

// "d.ddde±x" as to_chars writes it.
DecimalDigits scientificDigits(std::string_view text)
{
    DecimalDigits number;
    // Digit one is text[0], the others lie between the '.' at index 1 and the 'e'; a one-digit
    // form such as "5e-01" has no '.', and the e > 2 check skips it.
    const auto e = text.find('e');
    number.digits += text[0];
    if (e > 2)
        number.digits.append(text.substr(2, e - 2));
    int exponent = 0;
    const auto exponentText = text.substr(e + 1);
    // from_chars does not accept a leading '+', so it is skipped.
    const char *first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(first, exponentText.data() + exponentText.size(), exponent);
    // d.ddd × 10^x equals 0.dddd × 10^(x+1). Example: "1.25e+02" gives digits "125" and
    // pointPosition 3, which is 125.
    number.pointPosition = exponent + 1;
    stripTrailingZeros(number.digits);
    return number;
}

void appendExponent(std::string &out, int exponent)
{
    out += 'E';
    if (exponent < 0)
        out += '-';
    out += std::to_string(std::abs(exponent));
}

std::string generalMagnitude(double magnitude, char decimalSeparator)
{
    DecimalDigits number = exactDigits(magnitude);
    roundHalfUp(number, kSignificantDigits);
    if (number.digits.empty())
        return "0";
    const std::string &d = number.digits;
    const int exponent = number.pointPosition - 1;
    std::string out;
    // Example: 1e15 has digits "1" and pointPosition 16, so exponent 15 gives "1E15"; 0.00001 has
    // exponent -5 and stays plain.
    if (exponent < -5 || exponent > 14) {
        out += d[0];
        if (d.size() > 1) {
            out += decimalSeparator;
            out.append(d, 1);
        }
        appendExponent(out, exponent);
        return out;
    }
    // Example: digits "1234" with pointPosition -2 gives "0" + separator + "00" + "1234", that is
    // 0.001234.
    if (number.pointPosition <= 0) {
        out = "0";
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-number.pointPosition), '0');
        out += d;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(number.pointPosition);
    out.assign(d, 0, integerDigits);
    if (d.size() > integerDigits) {
        out += decimalSeparator;
        out.append(d, integerDigits);
    } else {
        // Example: digits "15" with pointPosition 4 gives "1500".
        out.append(integerDigits - d.size(), '0');
    }
    return out;
}

} // namespace

DecimalDigits exactDigits(double magnitude)
{
    if (magnitude == 0)
        return {};
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, exactPrecision(magnitude));
    return scientificDigits(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

DecimalDigits shortestDigits(double magnitude)
{
    if (magnitude == 0)
        return {};
    char buffer[32];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return scientificDigits(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void roundHalfUp(DecimalDigits &number, int keep)
{
    std::string &d = number.digits;
    // There is nothing to drop when the digits already fit.
    if (keep >= static_cast<int>(d.size()))
        return;
    // A negative keep always gives zero. With keep 0 the first digit decides: 0.7 ("7",
    // pointPosition 0) rounds up to "1" with pointPosition 1, which is 1.
    if (keep < 0 || (keep == 0 && d[0] < '5')) {
        d.clear();
        return;
    }
    const bool up = d[static_cast<std::size_t>(keep)] >= '5';
    d.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto i = d.size();
        // The carry turns trailing nines into zeros. Example: "9996" with keep 3 becomes "000",
        // then a '1' is inserted and the point moves one place: 0.9996 becomes 1.
        while (i > 0 && d[i - 1] == '9')
            d[--i] = '0';
        if (i == 0) {
            d.insert(d.begin(), '1');
            ++number.pointPosition;
        } else {
            ++d[i - 1];
        }
    }
    stripTrailingZeros(d);
}

std::string generalText(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    std::string magnitude = generalMagnitude(std::fabs(value), decimalSeparator);
    // A negative value that rounds to zero, and -0.0, print "0" rather than "-0".
    if (value < 0 && magnitude != "0")
        return '-' + magnitude;
    return magnitude;
}

} // namespace zelora
