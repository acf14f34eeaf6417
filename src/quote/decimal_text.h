// Positive decimals as text, held exactly: as the settings file keeps amounts and prices
// ("2950.5"), as the user types them ("2.950,50"), and as the Turkish texts show them.
#pragma once

#include "quote/exact_decimal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelora {

// Significant digits a decimal may have: from its first non-zero digit to its last fraction digit
// that is not zero, or to the point. Whole parts are thus below 10^15.
inline constexpr std::size_t kMaxDecimalDigits = 15;

// The settings file's form: digits, optionally "." and more digits ("2950.5"); no sign, no
// grouping, no blanks. Above zero, with at most kMaxDecimalDigits significant digits.
std::optional<DecimalDigits> readStoredDecimal(std::string_view text);
// The shortest text of that form with this value ("12.5", "1500", "0.25").
std::string storedDecimalText(const DecimalDigits &number);

// What the user types, within the same limits, blanks around it ignored:
//  - with a comma, the Turkish way: the comma is the decimal separator and points group the
//    whole part by threes ("2.950,50", "2950,5", "12,5");
//  - without one, points that group by threes are grouping ("1.500" is fifteen hundred: write
//    "1,5" for one and a half), and a single other point is the decimal separator ("2950.5").
std::optional<DecimalDigits> readTypedDecimal(std::string_view text);

// Points group the whole part, a comma comes before the fraction, which has at least
// minimumDecimals digits: "1.500" (0), "12,5" (0), "2.950,00" (2), "34,1250" (4).
std::string turkishDecimalText(const DecimalDigits &number, std::size_t minimumDecimals);

} // namespace zelora
