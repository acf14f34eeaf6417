// Prices of alert rules as text: as the settings file keeps them, as the user types them, and as
// the settings window shows them.
#pragma once

#include "quote/decimal_text.h"
#include "quote/number_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelora {

// A double holds this many decimal digits exactly, so a price of at most this many digits (from
// its first non-zero digit to its last fraction digit that is not zero, or to the point) is
// stored and shown as it was typed. Prices are thus below 10^15.
inline constexpr std::size_t kMaxAlertPriceDigits = kMaxDecimalDigits;

// The settings file's form: digits, optionally "." and more digits ("2950.5"); no sign, no
// grouping, no blanks. The price must be above zero and have at most kMaxAlertPriceDigits
// significant digits.
std::optional<double> readStoredAlertPrice(std::string_view text);
// The shortest text of that form that reads back as exactly this price.
std::string storedAlertPriceText(double price);

// What the user types, within the same limits, blanks around it ignored:
//  - with a comma, the Turkish way: the comma is the decimal separator and points group the
//    integer part by threes ("2.950,50", "2950,5", "1.234.567,8");
//  - without one, points that group by threes are grouping ("2.950" and "12.500" are whole
//    numbers: write "12,5" for twelve and a half), and a single other point is the decimal
//    separator ("2950.5", "34.12").
std::optional<double> readTypedAlertPrice(std::string_view text);

// Turkish grouping and decimal comma, with the decimals of the pattern or more where the price
// has more ("2.950,50", "34,1250", "2.950,125"). UTF-8 free: digits, '.' and ',' only.
std::string turkishAlertPriceText(double price, PricePattern pattern);

} // namespace zelora
