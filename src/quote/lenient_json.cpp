/*
 * Reads a relaxed JSON text by recursive descent and reports what it finds to a JsonEvents
 * receiver in reading order, building nothing itself. Beyond strict JSON it takes single-quoted
 * strings, unquoted member names, bare words as values, block and line comments, trailing commas,
 * unknown escapes kept as their letter, and \x escapes. Numbers become 64-bit integers,
 * fixed-point values with at most four decimals, or doubles. Strings without escapes are reported
 * as views into the text; escaped ones are built in one scratch buffer that the next escaped
 * string overwrites. A false result may follow events already sent.
 */
#include "quote/lenient_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zelora {

namespace {

enum class Context { TopLevel, Array, Object };

// Form feed and backspace count as blanks alongside space, tab and the line breaks.
constexpr std::array<bool, 256> kBlanks = [] {
    std::array<bool, 256> blanks {};
    for (const unsigned char c : {' ', '\t', '\n', '\r', '\f', '\b'})
        blanks[c] = true;
    return blanks;
}();

bool isBlank(char c)
{
    return kBlanks[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    // Characters that may continue a number token; the token is then read only as far as
    // from_chars gets, so "1-2" gives the integer 1.
    return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// No unquoted name may start with these; '}' is caught by readObject before a name is read.
bool isForbiddenNameStart(char c)
{
    switch (c) {
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case '[':
    case ']':
    case '{':
        return true;
    default:
        return false;
    }
}

void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The readable part of a malformed number counts; nothing readable gives 0.
double doublePrefix(std::string_view token)
{
    double value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars leaves value untouched when out of range, so the signs decide instead: "1e999"
    // gives infinity and "-1e-999" gives -0.0.
    if (result.ec == std::errc::result_out_of_range) {
        const auto e = token.find_first_of("eE");
        const bool underflow
            = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
        const double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
        return token.front() == '-' ? -magnitude : magnitude;
    }
    // Tokens with nothing readable, such as "-", give 0.
    return result.ec == std::errc() ? value : 0.0;
}

// False when the integer does not fit in 64 bits.
bool integerPrefix(std::string_view token, std::int64_t &value)
{
    value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // "99999999999999999999" fails here, and readNumber reads it as a double instead.
    if (result.ec == std::errc::result_out_of_range)
        return false;
    if (result.ec != std::errc())
        value = 0;
    return true;
}

// "[-]digits[.digits]" with at most four decimals, in units of 1/10000; false when the units do
// not fit in 64 bits.
bool fixedPrefix(std::string_view token, std::int64_t &units)
{
    std::size_t i = 0;
    const bool negative = token[i] == '-';
    if (negative)
        ++i;
    // The magnitude of INT64_MIN is one more than INT64_MAX.
    const std::uint64_t limit
        = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    for (; i < token.size() && isDigit(token[i]); ++i, ++digits) {
        whole = whole * 10 + std::uint64_t(token[i] - '0');
        // Checked after every digit, so whole * 10 cannot overflow on the next one and whole *
        // 10000 stays within limit.
        if (whole > limit / 10000)
            return false;
    }
    std::uint64_t fraction = 0;
    std::uint64_t scale = 10000;
    if (i < token.size() && token[i] == '.') {
        // Each decimal fills the next lower of the four places: "1.5" gives 1 * 10000 + 5000 =
        // 15000, and "0.0625" gives 625. A scale of 1 stops the loop after the fourth decimal.
        for (++i; i < token.size() && isDigit(token[i]) && scale > 1; ++i, ++digits) {
            scale /= 10;
            fraction += std::uint64_t(token[i] - '0') * scale;
        }
    }
    const std::uint64_t magnitude = digits == 0 ? 0 : whole * 10000 + fraction;
    // The decimals can still push a whole part that sits at the bound over it.
    if (magnitude > limit)
        return false;
    // Two's complement: the negation of the magnitude, INT64_MIN included.
    units = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
    return true;
}

std::size_t decimalsAfterPoint(std::string_view token)
{
    // Counts only the digits right after the first point, so "1.2.3" counts 1 and is then read as
    // the fixed value 1.2.
    const auto point = token.find('.');
    std::size_t count = 0;
    for (auto i = point + 1; i < token.size() && isDigit(token[i]); ++i)
        ++count;
    return count;
}

class LenientReader
{
public:
    LenientReader(std::string_view text, JsonEvents &events)
        : m_pos(text.data())
        , m_end(text.data() + text.size())
        , m_events(events)
    { }

    // Blanks and comments after the single value are consumed; a '/' that starts no comment fails.
    bool readDocument() { return readValue(0, Context::TopLevel) && skipBlanks(); }

private:
    bool atEnd() const { return m_pos == m_end; }

    // Blanks and comments; false on a '/' that starts no comment.
    bool skipBlanks()
    {
        while (!atEnd()) {
            const char c = *m_pos;
            if (isBlank(c)) {
                ++m_pos;
            } else if (c == '/') {
                if (!skipComment())
                    return false;
            } else {
                break;
            }
        }
        return true;
    }

    bool skipComment()
    {
        const std::string_view rest(m_pos, static_cast<std::size_t>(m_end - m_pos));
        if (rest.starts_with("/*")) {
            const auto close = rest.find("*/", 2);
            // An unclosed block comment runs to the end of the text without failing.
            m_pos = close == std::string_view::npos ? m_end : m_pos + close + 2;
            return true;
        }
        if (rest.starts_with("//")) {
            const auto lineEnd = rest.find('\n', 2);
            // A line comment ends after its '\n', or at the end of the text.
            m_pos = lineEnd == std::string_view::npos ? m_end : m_pos + lineEnd + 1;
            return true;
        }
        return false;
    }

    bool readValue(int level, Context context)
    {
        // Levels beyond kMaxJsonDepth fail, which bounds the recursion through readArray and
        // readObject.
        if (level > kMaxJsonDepth || !skipBlanks() || atEnd())
            return false;
        const char c = *m_pos;
        if (c == '"' || c == '\'')
            return readStringValue();
        if (c == '[')
            return readArray(level);
        if (c == '{')
            return readObject(level);
        // Only '-' or a digit starts a number; "+5" or ".5" falls through to a bare word and
        // becomes a string.
        if (c == '-' || isDigit(c)) {
            readNumber();
            return true;
        }
        readBareWord(context);
        return true;
    }

    bool readArray(int level)
    {
        ++m_pos;
        m_events.onBeginArray();
        while (true) {
            if (!skipBlanks() || atEnd())
                return false;
            if (*m_pos == ']')
                break;
            if (!readValue(level + 1, Context::Array) || !skipBlanks() || atEnd())
                return false;
            // The comma is optional before ']', so "[1,]" reads one element, while "[1 2]" fails
            // because '2' is neither ',' nor ']'.
            if (*m_pos == ',')
                ++m_pos;
            else if (*m_pos != ']')
                return false;
        }
        ++m_pos;
        m_events.onEndArray();
        return true;
    }

    bool readObject(int level)
    {
        ++m_pos;
        m_events.onBeginObject();
        while (true) {
            if (!skipBlanks() || atEnd())
                return false;
            if (*m_pos == '}')
                break;
            // The separator checks mirror readArray, so trailing commas pass here too.
            if (!readMemberName() || !readValue(level + 1, Context::Object) || !skipBlanks()
                || atEnd())
                return false;
            if (*m_pos == ',')
                ++m_pos;
            else if (*m_pos != '}')
                return false;
        }
        ++m_pos;
        m_events.onEndObject();
        return true;
    }

    bool readMemberName()
    {
        const char c = *m_pos;
        if (c == '"' || c == '\'') {
            std::string_view name;
            TextOrigin origin {};
            if (!readString(name, origin))
                return false;
            // Reported before the ':' is checked, so a failing object may already have sent its
            // name; the receiver must copy a scratch name before the next escaped string.
            m_events.onMemberName(name, origin);
            if (!skipBlanks() || atEnd() || *m_pos != ':')
                return false;
            ++m_pos;
            return true;
        }
        if (isForbiddenNameStart(c))
            return false;
        // An unquoted name is everything up to the next ':', taken verbatim.
        const std::string_view rest(m_pos, static_cast<std::size_t>(m_end - m_pos));
        // The name keeps its blanks and quotes as they stand: {key : 1} names its member "key "
        // with the space.
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos)
            return false;
        m_events.onMemberName(rest.substr(0, colon), TextOrigin::Source);
        m_pos += colon + 1;
        return true;
    }

    bool readStringValue()
    {
        std::string_view text;
        TextOrigin origin {};
        if (!readString(text, origin))
            return false;
        m_events.onString(text, origin);
        return true;
    }

    bool readString(std::string_view &text, TextOrigin &origin)
    {
        // Either quote character opens a string, and only the same one closes it, so 'say "hi"'
        // needs no escapes; raw line breaks are taken as they stand.
        const char quote = *m_pos++;
        const char *start = m_pos;
        while (m_pos != m_end && *m_pos != quote && *m_pos != '\\')
            ++m_pos;
        if (atEnd())
            return false;
        // No escape met: the text is a view into the source, and nothing is copied.
        if (*m_pos == quote) {
            text = std::string_view(start, static_cast<std::size_t>(m_pos - start));
            origin = TextOrigin::Source;
            ++m_pos;
            return true;
        }
        m_scratch.assign(start, m_pos);
        // m_pos rests on the closing quote or a backslash here; the run before the first escape is
        // already in scratch.
        while (*m_pos != quote) {
            ++m_pos;
            if (!readEscape())
                return false;
            const char *run = m_pos;
            while (m_pos != m_end && *m_pos != quote && *m_pos != '\\')
                ++m_pos;
            if (atEnd())
                return false;
            m_scratch.append(run, m_pos);
        }
        ++m_pos;
        text = m_scratch;
        origin = TextOrigin::Scratch;
        return true;
    }

    bool readEscape()
    {
        if (atEnd())
            return false;
        const char c = *m_pos++;
        switch (c) {
        case 'b':
            m_scratch += '\b';
            return true;
        case 'f':
            m_scratch += '\f';
            return true;
        case 'n':
            m_scratch += '\n';
            return true;
        case 'r':
            m_scratch += '\r';
            return true;
        case 't':
            m_scratch += '\t';
            return true;
        case 'u':
            return readUnicodeEscape();
        // Two hex digits give a code point up to U+00FF, written as UTF-8: \xE9 becomes the bytes
        // C3 A9.
        case 'x': {
            char32_t code = 0;
            if (!readHex(2, code))
                return false;
            appendUtf8(m_scratch, code);
            return true;
        }
        default:
            m_scratch += c;
            return true;
        }
    }

    bool readHex(int count, char32_t &code)
    {
        code = 0;
        for (int i = 0; i < count; ++i) {
            if (atEnd())
                return false;
            // Digits read before a bad one stay consumed; the failure ends the whole read anyway.
            const int digit = hexValue(*m_pos++);
            if (digit < 0)
                return false;
            code = code * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    // One UTF-16 code unit; a high surrogate followed by an escaped low one makes one character,
    // any other surrogate stands alone and becomes U+FFFD.
    bool readUnicodeEscape()
    {
        char32_t unit = 0;
        if (!readHex(4, unit))
            return false;
        if (isHighSurrogate(unit) && m_end - m_pos >= 6 && m_pos[0] == '\\' && m_pos[1] == 'u') {
            const char *save = m_pos;
            m_pos += 2;
            char32_t low = 0;
            if (readHex(4, low) && isLowSurrogate(low)) {
                appendUtf8(m_scratch, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                return true;
            }
            m_pos = save;
        }
        const bool surrogate = isHighSurrogate(unit) || isLowSurrogate(unit);
        appendUtf8(m_scratch, surrogate ? kReplacementCharacter : unit);
        return true;
    }

    void readNumber()
    {
        const char *start = m_pos;
        bool hasPoint = false;
        bool hasExponent = false;
        for (; m_pos != m_end && isNumberChar(*m_pos); ++m_pos) {
            hasPoint = hasPoint || *m_pos == '.';
            hasExponent = hasExponent || *m_pos == 'e' || *m_pos == 'E';
        }
        const std::string_view token(start, static_cast<std::size_t>(m_pos - start));
        // "12" is an integer and "12.50" the fixed value 125000; "12.12345", with five decimals,
        // and "1e3" go to doublePrefix.
        if (!hasPoint && !hasExponent) {
            std::int64_t value = 0;
            if (integerPrefix(token, value)) {
                m_events.onInteger(value);
                return;
            }
        } else if (hasPoint && !hasExponent && decimalsAfterPoint(token) <= 4) {
            std::int64_t units = 0;
            if (fixedPrefix(token, units)) {
                m_events.onFixed(units);
                return;
            }
        }
        // Also the integers and fixed-point values too large for 64 bits.
        m_events.onDouble(doublePrefix(token));
    }

    // A value that starts with none of the value characters: a word up to the container's next
    // separator (or the end of the text at the top level), without its trailing blanks.
    void readBareWord(Context context)
    {
        const char *start = m_pos;
        if (context == Context::TopLevel) {
            // At the top level, the rest of the text is the word.
            m_pos = m_end;
        } else {
            const char close = context == Context::Array ? ']' : '}';
            // The word stops only at ',' or the closing bracket, so it may hold blanks, quotes or
            // ':'; "[yes, no]" gives the strings "yes" and "no".
            while (m_pos != m_end && *m_pos != ',' && *m_pos != close)
                ++m_pos;
        }
        std::string_view word(start, static_cast<std::size_t>(m_pos - start));
        while (!word.empty() && isBlank(word.back()))
            word.remove_suffix(1);
        // Matching is case-sensitive, so "True" stays a string; an empty word, as in "[,]", gives
        // an empty string.
        if (word == "true" || word == "false")
            m_events.onBoolean(word == "true");
        else if (word == "null")
            m_events.onNull();
        else
            m_events.onString(word, TextOrigin::Source);
    }

    const char *m_pos;
    const char *m_end;
    JsonEvents &m_events;
    // Reused for every escaped string, so its earlier contents are gone once the next one starts.
    std::string m_scratch;
};

} // namespace

bool readLenientJson(std::string_view text, JsonEvents &events)
{
    // Each call reads with a fresh reader, so nothing carries over between texts.
    return LenientReader(text, events).readDocument();
}

} // namespace zelora
