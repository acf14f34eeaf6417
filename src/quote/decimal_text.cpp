/*
 * Parses and writes positive decimals as DecimalDigits. The readers reduce a text to whole digits
 * and fraction digits and pass them to decimalFrom, which strips zeros, limits the significant
 * digits and places the point. readStoredDecimal accepts only the settings form with '.'.
 * readTypedDecimal trims blanks and chooses between the comma form, three-digit grouping by points
 * and a single decimal point. The writers go back through splitAtPoint, which pads zeros on
 * whichever side of the point needs them.
 */
#include "quote/decimal_text.h"

#include <algorithm>

namespace zelora {

namespace {

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A positive decimal from its whole digits and fraction digits.
std::optional<DecimalDigits> decimalFrom(std::string_view whole, std::string_view fraction)
{
    // An empty whole part rejects ".5"; an empty fraction is allowed and means an integer.
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    const std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros means the value zero, which is not accepted: only values above zero are.
    if (first == std::string::npos)
        return std::nullopt; // zero
    // The whole part's zeros count: "1" and 300 zeros is no decimal of fifteen digits.
    const std::size_t lastNonZero = digits.find_last_not_of('0');
    // Examples: "100" gives first 0 and lastNonZero 0, so max(0, 2) - 0 + 1 = 3 digits; "0" with
    // fraction "0012" gives digits "00012", first 3 and lastNonZero 4, so 2 digits.
    if (std::max(lastNonZero, whole.size() - 1) - first + 1 > kMaxDecimalDigits)
        return std::nullopt;
    DecimalDigits number;
    number.digits = digits.substr(first, lastNonZero - first + 1);
    // For "0","0012": 1 - 3 = -2 and digits "12", so the value is 0.12 × 10^-2 = 0.0012.
    number.pointPosition = static_cast<int>(whole.size()) - static_cast<int>(first);
    return number;
}

std::optional<DecimalDigits> decimalWith(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return decimalFrom(text, {});
    const std::string_view fraction = text.substr(at + 1);
    // "12." is rejected: a separator must be followed by digits.
    if (fraction.empty())
        return std::nullopt;
    return decimalFrom(text.substr(0, at), fraction);
}

// "1.234.567": one to three digits, then groups of three each after a point. Gives the digits.
std::optional<std::string> ungrouped(std::string_view text)
{
    std::string digits;
    bool first = true;
    for (std::size_t start = 0;;) {
        const std::size_t point = text.find('.', start);
        const std::string_view part = text.substr(
            start, point == std::string_view::npos ? std::string_view::npos : point - start);
        // Example: "1.500" gives "1500", while "15.00" fails because the later group has two
        // digits and "1234" fails because a first group has at most three.
        const bool sized = first ? !part.empty() && part.size() <= 3 : part.size() == 3;
        if (!sized || !allDigits(part))
            return std::nullopt;
        digits += part;
        first = false;
        if (point == std::string_view::npos)
            return digits;
        start = point + 1;
    }
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole part's digits ("0" for none) and the fraction's.
std::pair<std::string, std::string> splitAtPoint(const DecimalDigits &number)
{
    const std::string &d = number.digits;
    // Example: digits "25" with pointPosition -1 gives ("0", "025"), that is 0.025.
    if (number.pointPosition <= 0)
        return {"0", std::string(static_cast<std::size_t>(-number.pointPosition), '0') + d};
    const auto wholeDigits = static_cast<std::size_t>(number.pointPosition);
    // Example: digits "15" with pointPosition 4 gives ("1500", "").
    if (d.size() <= wholeDigits)
        return {d + std::string(wholeDigits - d.size(), '0'), {}};
    return {d.substr(0, wholeDigits), d.substr(wholeDigits)};
}

} // namespace

std::optional<DecimalDigits> readStoredDecimal(std::string_view text)
{
    return decimalWith(text, '.');
}

std::string storedDecimalText(const DecimalDigits &number)
{
    // Empty digits is the zero value.
    if (number.digits.empty())
        return "0";
    const auto [whole, fraction] = splitAtPoint(number);
    return fraction.empty() ? whole : whole + '.' + fraction;
}

std::optional<DecimalDigits> readTypedDecimal(std::string_view text)
{
    text = trimmed(text);
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view fraction = text.substr(comma + 1);
        // A second comma makes the text no number.
        if (fraction.empty() || fraction.find(',') != std::string_view::npos)
            return std::nullopt;
        const std::string_view whole = text.substr(0, comma);
        // Example: "2.950,50" gives whole digits "2950" and fraction "50"; a whole part without
        // points is taken as it stands.
        const auto digits = whole.find('.') == std::string_view::npos
            ? std::optional<std::string>(std::string(whole))
            : ungrouped(whole);
        return digits ? decimalFrom(*digits, fraction) : std::nullopt;
    }
    // Without a comma, a text that groups by threes is read as a whole number: "1.500" and
    // "12.345" are integers.
    if (const auto digits = ungrouped(text))
        return decimalFrom(*digits, {});
    // After grouping fails, more than one point ("1.2.3") cannot be a decimal separator.
    if (std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    return decimalWith(text, '.');
}

std::string turkishDecimalText(const DecimalDigits &number, std::size_t minimumDecimals)
{
    auto [whole, fraction] = splitAtPoint(number);
    // The fraction is padded to the minimum and is never shortened.
    if (fraction.size() < minimumDecimals)
        fraction.append(minimumDecimals - fraction.size(), '0');
    std::string text;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A point goes before each group of three counted from the right: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += '.';
        text += whole[i];
    }
    return fraction.empty() ? text : text + ',' + fraction;
}

} // namespace zelora
