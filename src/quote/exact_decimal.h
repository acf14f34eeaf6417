// Exact decimal digits of a double, rounded half up where the board's number texts need them.
#pragma once

#include <string>

namespace zelora {

// value = 0.digits × 10^pointPosition; digits has no leading or trailing zeros and is empty for 0.
struct DecimalDigits
{
    std::string digits;
    int pointPosition = 0;

    bool operator==(const DecimalDigits &) const = default;
};

// The exact decimal expansion of a finite, non-negative double (no rounding at all).
DecimalDigits exactDigits(double magnitude);

// The fewest digits that read back as exactly this finite, non-negative double: a price read
// from a page's text of at most 15 significant digits gives that text's digits again.
DecimalDigits shortestDigits(double magnitude);

// Keeps at most keep significant digits, rounding half up on the digits given; keep may be zero or
// negative (the value then rounds to zero or to one unit at the kept position).
void roundHalfUp(DecimalDigits &number, int keep);

// General format with 15 significant digits: plain decimal while the decimal exponent lies in
// -5..14, otherwise mantissa, "E", an optional "-" and the exponent without leading zeros
// ("1E15", "1,5E-6" with ',' as separator). Infinities and NaN give "INF", "-INF" and "NAN".
std::string generalText(double value, char decimalSeparator);

} // namespace zelora
