/*
 * Walks UTF-8 text one code point at a time; nextCodePoint consumes only well-formed shortest-form
 * sequences. isCleanText rejects the whole text at the first malformed sequence or unwelcome code
 * point. printableText keeps going instead: it writes a byte that starts no valid sequence as \xNN
 * and moves on by one byte. It also writes control code points as \xNN and copies everything else
 * byte for byte.
 */
#include "quote/clean_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace zelora {

namespace {

// The next code point, or none where the bytes are no shortest UTF-8 form of one.
std::optional<char32_t> nextCodePoint(std::string_view &text)
{
    // The caller must pass non-empty text; both loops check this before each call.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 would exceed
    // U+10FFFF; stray continuation bytes 0x80..0xBF fall to the rejecting branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off at the end of the text is malformed.
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        point = (point << 6) | (byte & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below the three-byte minimum 0x800, so it is rejected as
    // overlong; surrogates are rejected too. On any rejection the text is left unconsumed.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kShortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(length);
    return point;
}

bool isUnwelcome(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    // The mask catches U+xFFFE and U+xFFFF in every plane, for example U+1FFFE and U+1FFFF.
    const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    const bool bidirectional = c == 0x061C || c == 0x200E || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    const bool separator = c == 0x2028 || c == 0x2029;
    return control || nonCharacter || bidirectional || separator;
}

void appendEscaped(std::string &shown, unsigned value)
{
    // Escaped values never exceed 0xFF, so two hex digits are enough: four characters plus the
    // terminating NUL.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
    shown += escaped;
}

} // namespace

bool isCleanText(std::string_view utf8)
{
    while (!utf8.empty()) {
        const std::optional<char32_t> point = nextCodePoint(utf8);
        if (!point || isUnwelcome(*point))
            return false;
    }
    return true;
}

std::string printableText(std::string_view utf8, TabShown tab)
{
    std::string shown;
    shown.reserve(utf8.size());
    while (!utf8.empty()) {
        // The original position lets the code copy a code point's exact bytes and restart one byte
        // past a bad lead.
        const std::string_view rest = utf8;
        const std::optional<char32_t> point = nextCodePoint(utf8);
        if (!point) {
            appendEscaped(shown, static_cast<unsigned char>(rest.front()));
            utf8 = rest.substr(1);
            continue;
        }
        const bool control = *point < 0x20 || (*point >= 0x7F && *point <= 0x9F);
        // Only a tab may pass raw, and only with TabShown::Raw; bidirectional controls and the
        // other characters that isCleanText rejects are copied unchanged here.
        if (control && !(*point == U'\t' && tab == TabShown::Raw))
            appendEscaped(shown, *point);
        else
            shown += rest.substr(0, rest.size() - utf8.size());
    }
    return shown;
}

} // namespace zelora
