#include "quote/alert_price_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace zelora {

namespace {

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A price from its integer digits and fraction digits, both plain digits already.
std::optional<double> priceFrom(std::string_view integer, std::string_view fraction)
{
    if (integer.empty() || !allDigits(integer) || !allDigits(fraction))
        return std::nullopt;
    std::string digits = std::string(integer) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return std::nullopt; // zero
    // The integer part's zeros count: "1" and 300 zeros is no price of fifteen digits.
    const std::size_t last = std::max(digits.find_last_not_of('0'), integer.size() - 1);
    if (last - first + 1 > kMaxAlertPriceDigits)
        return std::nullopt;
    const std::string canonical
        = std::string(integer) + (fraction.empty() ? "" : ".") + std::string(fraction);
    double price = 0;
    const auto [end, error]
        = std::from_chars(canonical.data(), canonical.data() + canonical.size(), price);
    if (error != std::errc() || end != canonical.data() + canonical.size())
        return std::nullopt;
    return price;
}

std::optional<double> decimalWith(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return priceFrom(text, {});
    const std::string_view fraction = text.substr(at + 1);
    if (fraction.empty())
        return std::nullopt;
    return priceFrom(text.substr(0, at), fraction);
}

// "1.234.567": one to three digits, then groups of three each after a point. Gives the digits.
std::optional<std::string> ungrouped(std::string_view text)
{
    std::string digits;
    std::size_t group = 0;
    bool first = true;
    for (std::size_t start = 0;; start += group + 1) {
        const std::size_t point = text.find('.', start);
        const std::string_view part = text.substr(
            start, point == std::string_view::npos ? std::string_view::npos : point - start);
        group = part.size();
        const bool sized = first ? group >= 1 && group <= 3 : group == 3;
        if (!sized || !allDigits(part))
            return std::nullopt;
        digits += part;
        first = false;
        if (point == std::string_view::npos)
            return digits;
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

} // namespace

std::optional<double> readStoredAlertPrice(std::string_view text)
{
    return decimalWith(text, '.');
}

std::string storedAlertPriceText(double price)
{
    // Fixed without a precision is the shortest fixed text that reads back exactly; never the
    // exponent form a plain shortest conversion may choose.
    std::array<char, 400> buffer {};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), price,
                                            std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::optional<double> readTypedAlertPrice(std::string_view text)
{
    text = trimmed(text);
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view fraction = text.substr(comma + 1);
        if (fraction.empty() || fraction.find(',') != std::string_view::npos)
            return std::nullopt;
        const std::string_view integer = text.substr(0, comma);
        const auto digits = integer.find('.') == std::string_view::npos
            ? std::optional<std::string>(std::string(integer))
            : ungrouped(integer);
        if (!digits)
            return std::nullopt;
        return priceFrom(*digits, fraction);
    }
    if (const auto digits = ungrouped(text))
        return priceFrom(*digits, {});
    if (std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    return decimalWith(text, '.');
}

std::string turkishAlertPriceText(double price, PricePattern pattern)
{
    const std::string stored = storedAlertPriceText(price);
    const std::size_t point = stored.find('.');
    const std::string integer = stored.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : stored.substr(point + 1);
    const std::size_t decimals = pattern == PricePattern::FourDecimals ? 4 : 2;
    if (fraction.size() < decimals)
        fraction.append(decimals - fraction.size(), '0');
    std::string text;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text += '.';
        text += integer[i];
    }
    return text + ',' + fraction;
}

} // namespace zelora
