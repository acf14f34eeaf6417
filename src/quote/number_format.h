// The board's two number formats: reading page values and showing prices.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelora {

struct NumberFormat
{
    char decimalSeparator = '.';
    char thousandSeparator = ',';
};

// The display format: the platform's format with grouping '.' and decimal separator ','.
NumberFormat makeDisplayFormat(NumberFormat platformDefault);
// The parse format: the platform's format with decimal separator '.' and grouping ','.
NumberFormat makeParseFormat(NumberFormat platformDefault);

// Reads text as a number in the given format: optional leading blanks or tabs, an optional sign,
// digits with an optional separator and fraction (".5" and "5." but not "."), an optional
// exponent, nothing after. Anything else, any grouping character, 256 characters or more, or a
// value beyond the range of a double reads as 0.
double readNumber(std::string_view text, const NumberFormat &parseFormat);
// The same, with nothing where readNumber gives 0 for text that is no number.
std::optional<double> readNumberIfAny(std::string_view text, const NumberFormat &parseFormat);

enum class PricePattern {
    TwoDecimals, // "#,##0.00"
    FourDecimals // "#,####0.0000"
};

// Formats with digit grouping and exactly the pattern's decimals, rounded half up on the exact
// double value, at most 15 significant digits. Magnitudes from 1E18 on (and non-finite values)
// take the general format of generalText() with the display decimal separator.
std::string formatPrice(double value, PricePattern pattern, const NumberFormat &displayFormat);

} // namespace zelora
