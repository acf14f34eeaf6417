#include "quote/alert_price_text.h"

#include <array>
#include <charconv>
#include <system_error>

namespace zelora {

namespace {

// The grammar is the one of every stored and typed decimal; a price is that decimal as a double,
// exact within its fifteen digits.
std::optional<double> asPrice(const std::optional<DecimalDigits> &number)
{
    if (!number)
        return std::nullopt;
    const std::string text = storedDecimalText(*number);
    double price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return price;
}

} // namespace

std::optional<double> readStoredAlertPrice(std::string_view text)
{
    return asPrice(readStoredDecimal(text));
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
    return asPrice(readTypedDecimal(text));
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
