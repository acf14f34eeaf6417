// Whole numbers of any size, kept as decimal digits: lira values of holdings, their sums and
// differences, exact where a double would drift.
#pragma once

#include "quote/exact_decimal.h"

#include <string>
#include <string_view>

namespace zelora {

class ExactInteger
{
public:
    ExactInteger() = default; // zero
    // digits: decimal digits only, leading zeros allowed ("" is zero).
    explicit ExactInteger(std::string_view digits, bool isNegative = false);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_isNegative; }
    // The magnitude's digits, most significant first, without leading zeros; "" for zero.
    const std::string &digits() const { return m_digits; }

    friend ExactInteger operator+(const ExactInteger &a, const ExactInteger &b);
    friend ExactInteger operator-(const ExactInteger &a, const ExactInteger &b);
    friend ExactInteger operator*(const ExactInteger &a, const ExactInteger &b);
    bool operator==(const ExactInteger &) const = default;

private:
    std::string m_digits;
    bool m_isNegative = false; // never for zero
};

// a × b rounded half up to a whole number, from the exact product (no binary step between).
ExactInteger roundedProduct(const DecimalDigits &a, const DecimalDigits &b);

// numerator ÷ denominator rounded half away from zero; denominator must not be zero.
ExactInteger roundedQuotient(const ExactInteger &numerator, const ExactInteger &denominator);

// "-1.250", "187.345", "0": the digits grouped by threes with separator.
std::string groupedText(const ExactInteger &number, char separator);

} // namespace zelora
