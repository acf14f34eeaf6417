/*
 * Holds arbitrary-size signed integers as decimal digit strings without leading zeros. Zero is the
 * empty string, and the constructor never marks it negative. The magnitude helpers do schoolbook
 * addition, subtraction, multiplication and long division on digit strings. signedSum turns + and
 * - into either adding the magnitudes or subtracting the smaller from the larger. roundedProduct
 * multiplies two DecimalDigits and rounds half up to an integer, and roundedQuotient divides with
 * half-up rounding. groupedText writes a result with a separator every three digits.
 */
#include "quote/exact_integer.h"

#include <algorithm>
#include <cstddef>

namespace zelora {

namespace {

std::string withoutLeadingZeros(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

int compareMagnitudes(std::string_view a, std::string_view b)
{
    // With leading zeros stripped, a longer magnitude is larger, and at equal length the character
    // order is the numeric order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string addMagnitudes(std::string_view a, std::string_view b)
{
    std::string sum;
    int carry = 0;
    // The loop runs on while a carry remains: "95" + "7" gives "102".
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        int digit = carry;
        if (i < a.size())
            digit += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            digit += b[b.size() - 1 - i] - '0';
        sum += static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return withoutLeadingZeros(sum);
}

// a - b for a >= b.
std::string subtractMagnitudes(std::string_view a, std::string_view b)
{
    std::string difference;
    int borrow = 0;
    // a must be at least b, so no borrow is left after the last digit. Example: "100" - "1" gives
    // "099", then "99".
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size())
            digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        difference += static_cast<char>('0' + digit + 10 * borrow);
    }
    std::reverse(difference.begin(), difference.end());
    return withoutLeadingZeros(difference);
}

std::string multiplyMagnitudes(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return {};
    // A product has at most |a| + |b| digits, so the buffer always holds the carry; a zero (empty)
    // operand gives zero.
    std::string product(a.size() + b.size(), 0); // digit values, least significant first
    for (std::size_t i = 0; i < a.size(); ++i) {
        int carry = 0;
        const int x = a[a.size() - 1 - i] - '0';
        std::size_t j = 0;
        for (; j < b.size(); ++j) {
            const int digit = product[i + j] + x * (b[b.size() - 1 - j] - '0') + carry;
            product[i + j] = static_cast<char>(digit % 10);
            carry = digit / 10;
        }
        for (; carry != 0; ++j) {
            const int digit = product[i + j] + carry;
            product[i + j] = static_cast<char>(digit % 10);
            carry = digit / 10;
        }
    }
    for (char &digit : product)
        digit = static_cast<char>(digit + '0');
    std::reverse(product.begin(), product.end());
    return withoutLeadingZeros(product);
}

// a ÷ b rounded down, b not zero: long division, each quotient digit found by subtraction.
std::string divideMagnitudes(std::string_view a, std::string_view b)
{
    std::string quotient;
    std::string remainder;
    for (const char next : a) {
        // Each step brings down the next digit and keeps the remainder below b, so each quotient
        // digit is 0..9. Example: 17 ÷ 5 gives 0 for "1", then three subtractions from "17", so
        // the quotient is "03", which becomes "3".
        remainder = withoutLeadingZeros(remainder + next);
        char digit = '0';
        while (compareMagnitudes(remainder, b) >= 0) {
            remainder = subtractMagnitudes(remainder, b);
            ++digit;
        }
        quotient += digit;
    }
    return withoutLeadingZeros(quotient);
}

ExactInteger signedSum(const ExactInteger &a, const ExactInteger &b, bool bIsNegative)
{
    // With equal signs the magnitudes add and keep that sign; otherwise the smaller is subtracted
    // from the larger and the larger one's sign wins.
    if (a.isNegative() == bIsNegative)
        return ExactInteger(addMagnitudes(a.digits(), b.digits()), bIsNegative);
    if (compareMagnitudes(a.digits(), b.digits()) >= 0)
        return ExactInteger(subtractMagnitudes(a.digits(), b.digits()), a.isNegative());
    return ExactInteger(subtractMagnitudes(b.digits(), a.digits()), bIsNegative);
}

} // namespace

ExactInteger::ExactInteger(std::string_view digits, bool isNegative)
    : m_digits(withoutLeadingZeros(digits))
    , m_isNegative(isNegative && !m_digits.empty())
{ }

ExactInteger operator+(const ExactInteger &a, const ExactInteger &b)
{
    return signedSum(a, b, b.isNegative());
}

ExactInteger operator-(const ExactInteger &a, const ExactInteger &b)
{
    // Subtracting b adds b with its sign flipped; a zero b stays non-negative.
    return signedSum(a, b, !b.isNegative() && !b.isZero());
}

ExactInteger operator*(const ExactInteger &a, const ExactInteger &b)
{
    return ExactInteger(multiplyMagnitudes(a.digits(), b.digits()),
                        a.isNegative() != b.isNegative());
}

ExactInteger roundedProduct(const DecimalDigits &a, const DecimalDigits &b)
{
    // 0.da × 10^pa × 0.db × 10^pb = (da × db) × 10^(pa + pb - |da| - |db|).
    const std::string product = multiplyMagnitudes(a.digits, b.digits);
    // Example: 2.5 × 3 has digits "25" with pointPosition 1 and "3" with pointPosition 1, so the
    // product is "75" and the exponent 1 + 1 - 3 = -1. That gives down = 7, and the cut digit '5'
    // rounds it to 8.
    const long long exponent = static_cast<long long>(a.pointPosition) + b.pointPosition
        - static_cast<long long>(a.digits.size() + b.digits.size());
    if (exponent >= 0)
        return ExactInteger(product + std::string(static_cast<std::size_t>(exponent), '0'));
    // Far below one half: the cut would not even reach the first digit.
    if (-exponent > static_cast<long long>(product.size()))
        return {};
    // When -exponent equals the product's length, whole is 0 and the first digit alone decides, so
    // 0.5 rounds to 1; a zero operand gives an empty product and thus zero on every path.
    const std::size_t whole = product.size() - static_cast<std::size_t>(-exponent);
    const ExactInteger down(std::string_view(product).substr(0, whole));
    return product[whole] >= '5' ? down + ExactInteger("1") : down;
}

ExactInteger roundedQuotient(const ExactInteger &numerator, const ExactInteger &denominator)
{
    // floor((2n + d) / 2d) on the magnitudes is n / d rounded half up.
    const std::string twice = addMagnitudes(numerator.digits(), numerator.digits());
    const std::string quotient
        = divideMagnitudes(addMagnitudes(twice, denominator.digits()),
                           addMagnitudes(denominator.digits(), denominator.digits()));
    return ExactInteger(quotient, numerator.isNegative() != denominator.isNegative());
}

std::string groupedText(const ExactInteger &number, char separator)
{
    if (number.isZero())
        return "0";
    const std::string &digits = number.digits();
    std::string text = number.isNegative() ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each group of three counted from the right: -1234567 with '.'
        // becomes "-1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

} // namespace zelora
