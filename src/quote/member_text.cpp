/*
 * Turns values of a read JSON document into the text the board's rules work with. valueText writes
 * scalars itself and hands arrays and objects to compactJson, whose recursive walk (appendCompact)
 * escapes strings and member names with appendQuoted and sends booleans and numbers back to
 * valueText. Containers never reach valueText from the walk, so the two never call each other in a
 * loop. memberText looks a name up and gives "" when nothing is found.
 */
#include "quote/member_text.h"

#include "quote/exact_decimal.h"

#include <charconv>

namespace zelora {

namespace {

void appendQuoted(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Recursion is bounded by the reader's depth limit.
void appendCompact(std::string &out, JsonValue value)
{
    switch (value.kind()) {
    case JsonKind::String:
        appendQuoted(out, value.string());
        return;
    // Written here because valueText gives null an empty text, which would not be valid JSON.
    case JsonKind::Null:
        out += "null";
        return;
    case JsonKind::Array: {
        out += '[';
        bool first = true;
        for (JsonValue element : value) {
            if (!first)
                out += ',';
            first = false;
            appendCompact(out, element);
        }
        out += ']';
        return;
    }
    case JsonKind::Object: {
        out += '{';
        bool first = true;
        // Each member is written as its quoted name, ':' and its value, in the order the document
        // holds them.
        for (JsonValue member : value) {
            if (!first)
                out += ',';
            first = false;
            appendQuoted(out, member.name());
            out += ':';
            appendCompact(out, member);
        }
        out += '}';
        return;
    }
    // Booleans and numbers take valueText's writing, so compact JSON and member text agree on
    // them.
    default:
        out += valueText(value);
    }
}

} // namespace

std::string integerText(std::int64_t value)
{
    // 24 characters hold any int64 in decimal: at most 19 digits and a sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string fixedText(std::int64_t units)
{
    const bool negative = units < 0;
    // Unsigned, so that the most negative value negates safely.
    const std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // A zero magnitude shows no sign, so "-0" is never written.
    std::string out = negative && magnitude != 0 ? "-" : "";
    out += std::to_string(magnitude / 10000);
    // Adding 10000 keeps the leading zeros of the four decimals: 10050 units gives 10050 % 10000 =
    // 50, "10050" minus its first digit is "0050", trimmed to "005", so the text is "1.005".
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        out += '.' + fraction;
    return out;
}

std::string doubleText(double value)
{
    return generalText(value, '.');
}

std::string valueText(JsonValue value)
{
    switch (value.kind()) {
    case JsonKind::Null:
        return {};
    case JsonKind::Boolean:
        return value.boolean() ? "true" : "false";
    case JsonKind::Integer:
        return integerText(value.integer());
    case JsonKind::Fixed:
        return fixedText(value.fixedUnits());
    case JsonKind::Double:
        return doubleText(value.real());
    case JsonKind::String:
        return std::string(value.string());
    case JsonKind::Array:
    case JsonKind::Object:
        break;
    }
    // Only arrays and objects reach this line.
    return compactJson(value);
}

std::string memberText(JsonValue object, std::string_view name)
{
    const auto member = object.member(name);
    return member ? valueText(*member) : std::string();
}

std::string compactJson(JsonValue value)
{
    std::string out;
    appendCompact(out, value);
    return out;
}

} // namespace zelora
