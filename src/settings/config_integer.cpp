/*
 * Turns the text of a settings value into a 32-bit integer. It skips leading blanks and tabs,
 * takes one optional sign and an optional hexadecimal prefix, then adds up the digits that
 * digitValue accepts into a 64-bit magnitude that is clamped so it cannot overflow. The sign and
 * the range check come last.
 */
#include "settings/config_integer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zelora {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // Starting at base means that any character the branches do not match fails the check below
    // and gives -1; letters only count when the base is 16.
    int digit = base;
    if (u >= u'0' && u <= u'9')
        digit = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        digit = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        digit = u - u'A' + 10;
    return digit < base ? digit : -1;
}

} // namespace

std::optional<int> parseConfigInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (text.mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    // A text that ends after the blanks, sign or prefix, such as "", "-" or "0x", has no digits
    // and gives no value.
    if (i == text.size())
        return std::nullopt;

    // One past the largest magnitude a 32-bit value can hold, so the loop stops before overflowing.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 2;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        // The limit is 2147483649. "-2147483648" stays below it and fits once the sign is applied,
        // while "2147483648" is one too large. A longer run of digits stays at the limit, which is
        // out of range for either sign.
        magnitude = std::min(magnitude * base + digit, limit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace zelora
