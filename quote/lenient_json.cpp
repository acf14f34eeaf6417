/*
 * Reads text that is mostly JSON, but not strictly, and reports what it finds as a stream of
 * JsonEvents calls, in document order, without building a tree. LenientReader walks one pointer
 * from the start to the end of the text. Each value goes through readValue, which picks a reader
 * by its first character: strings, arrays, objects, numbers, or a bare word for anything else.
 * Blanks and comments are skipped between tokens. A false result stops the walk at once, so the
 * listener may already have had begin events without their matching end events.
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

// A character lookup table indexed by unsigned byte value. Besides the usual whitespace it also
// counts form feed and backspace as blanks.
constexpr std::array<bool, 256> kBlanks = [] {
    std::array<bool, 256> blanks {};
    for (const unsigned char c : {' ', '\t', '\n', '\r', '\f', '\b'})
        blanks[c] = true;
    return blanks;
}();

bool isBlank(char c)
{
    // The cast to unsigned char keeps bytes above 0x7F, which are negative as plain char, inside
    // the table's 0..255 range.
    return kBlanks[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    // Only decides how far a number token runs. A token such as "1-2e" is still cut out whole, and
    // the parsers below take whatever prefix of it they can read.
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
    // -1 marks a non-hex character, and readHex turns it into a failed escape.
    return -1;
}

// These characters can never begin an unquoted member name, because the name is otherwise taken as
// everything up to the next ':'. Rejecting them makes input like "{[" or "{," fail instead of
// swallowing text as a name.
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
    // from_chars skips neither blanks nor '+', and it stops at the first character it cannot use.
    // The value therefore comes from the longest readable prefix, e.g. "1.5e" reads as 1.5.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // A number out of range is sorted by the sign of its exponent. For example, "1e-999" becomes 0
    // and "-1e999" becomes minus infinity. A long mantissa with no negative exponent counts as too
    // large.
    if (result.ec == std::errc::result_out_of_range) {
        const auto e = token.find_first_of("eE");
        const bool underflow
            = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
        const double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
        // front() is safe because readNumber only calls this on tokens that begin with '-' or a
        // digit.
        return token.front() == '-' ? -magnitude : magnitude;
    }
    return result.ec == std::errc() ? value : 0.0;
}

// False when the integer does not fit in 64 bits.
bool integerPrefix(std::string_view token, std::int64_t &value)
{
    value = 0;
    // A token that has no readable digits, such as "-" or "-x", is not an error here: value is
    // reset to 0 and true is returned, so it reports as the integer 0.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    if (result.ec != std::errc())
        value = 0;
    return true;
}

// "[-]digits[.digits]" with at most four decimals, in units of 1/10000; false on overflow.
bool fixedPrefix(std::string_view token, std::int64_t &units)
{
    // Capping the whole part one below max/10000 means whole * 10000 plus a fraction of at most
    // 9999 cannot overflow.
    constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / 10000 - 1;
    std::size_t i = 0;
    const bool negative = token[i] == '-';
    if (negative)
        ++i;
    std::int64_t whole = 0;
    std::size_t digits = 0;
    // digits counts digits on both sides of the point. If there are none, the result is 0, as in
    // "-.": nothing readable gives 0.
    for (; i < token.size() && isDigit(token[i]); ++i, ++digits) {
        whole = whole * 10 + (token[i] - '0');
        if (whole > kMaxWhole)
            return false;
    }
    std::int64_t fraction = 0;
    int scale = 10000;
    if (i < token.size() && token[i] == '.') {
        // scale falls 1000, 100, 10, 1, so any fifth decimal would be ignored. For example,
        // "12.34" gives whole 12 and fraction 3*1000 + 4*100 = 3400, which is 123400 units.
        for (++i; i < token.size() && isDigit(token[i]) && scale > 1; ++i, ++digits) {
            scale /= 10;
            fraction += (token[i] - '0') * scale;
        }
    }
    units = digits == 0 ? 0 : whole * 10000 + fraction;
    if (negative)
        units = -units;
    return true;
}

std::size_t decimalsAfterPoint(std::string_view token)
{
    const auto point = token.find('.');
    std::size_t count = 0;
    // Only called on tokens that contain a '.'. Counts just the digit run right after the first
    // point, so "1.2.3" has one decimal.
    for (auto i = point + 1; i < token.size() && isDigit(token[i]); ++i)
        ++count;
    return count;
}

class LenientReader
{
public:
    LenientReader(std::string_view text, JsonEvents &events)
        : pos_(text.data())
        , end_(text.data() + text.size())
        , events_(events)
    { }

    // After the single top-level value, only blanks and comments may follow. Anything else is not
    // consumed, and because readDocument does not check atEnd, it still returns true.
    bool readDocument() { return readValue(0, Context::TopLevel) && skipBlanks(); }

private:
    bool atEnd() const { return pos_ == end_; }

    // Blanks and comments; false on a '/' that starts no comment.
    bool skipBlanks()
    {
        while (!atEnd()) {
            const char c = *pos_;
            if (isBlank(c)) {
                ++pos_;
            } else if (c == '/') {
                // A lone '/' that starts neither comment form makes the whole document fail.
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
        const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
        if (rest.starts_with("/*")) {
            // An unterminated block comment silently runs to the end of the text. A line comment
            // also eats its '\n'.
            const auto close = rest.find("*/", 2);
            pos_ = close == std::string_view::npos ? end_ : pos_ + close + 2;
            return true;
        }
        if (rest.starts_with("//")) {
            const auto lineEnd = rest.find('\n', 2);
            pos_ = lineEnd == std::string_view::npos ? end_ : pos_ + lineEnd + 1;
            return true;
        }
        return false;
    }

    bool readValue(int level, Context context)
    {
        // Depth is checked before reading. The top-level value is level 0, and each container adds
        // one for its elements, so nesting deeper than kMaxJsonDepth fails rather than recursing
        // further.
        if (level > kMaxJsonDepth || !skipBlanks() || atEnd())
            return false;
        const char c = *pos_;
        if (c == '"' || c == '\'')
            return readStringValue();
        if (c == '[')
            return readArray(level);
        if (c == '{')
            return readObject(level);
        // A leading '+' or '.' does not start a number, so "+1" and ".5" are read as bare words
        // and reported as strings.
        if (c == '-' || isDigit(c)) {
            readNumber();
            return true;
        }
        readBareWord(context);
        return true;
    }

    bool readArray(int level)
    {
        ++pos_;
        events_.onBeginArray();
        while (true) {
            // Running out of text inside a container fails. The check comes before the ']' test,
            // so "[" alone is rejected.
            if (!skipBlanks() || atEnd())
                return false;
            if (*pos_ == ']')
                break;
            // A comma followed directly by ']' ends the loop on the next pass, so trailing commas
            // are accepted. "[,]" reports one empty bare-word string, because readBareWord stops
            // at the comma straight away.
            if (!readValue(level + 1, Context::Array) || !skipBlanks() || atEnd())
                return false;
            if (*pos_ == ',')
                ++pos_;
            else if (*pos_ != ']')
                return false;
        }
        ++pos_;
        events_.onEndArray();
        return true;
    }

    bool readObject(int level)
    {
        ++pos_;
        events_.onBeginObject();
        while (true) {
            if (!skipBlanks() || atEnd())
                return false;
            if (*pos_ == '}')
                break;
            // The name reader consumes the ':' itself, so readValue starts right after it.
            if (!readMemberName() || !readValue(level + 1, Context::Object) || !skipBlanks()
                || atEnd())
                return false;
            if (*pos_ == ',')
                ++pos_;
            else if (*pos_ != '}')
                return false;
        }
        ++pos_;
        events_.onEndObject();
        return true;
    }

    bool readMemberName()
    {
        const char c = *pos_;
        if (c == '"' || c == '\'') {
            std::string_view name;
            TextOrigin origin {};
            // The name's view may point into scratch_, so the event is sent before anything else
            // reads a string.
            if (!readString(name, origin))
                return false;
            events_.onMemberName(name, origin);
            if (!skipBlanks() || atEnd() || *pos_ != ':')
                return false;
            ++pos_;
            return true;
        }
        if (isForbiddenNameStart(c))
            return false;
        // An unquoted name is everything up to the next ':', taken verbatim.
        const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
        // skipBlanks has already run, so leading blanks are not part of the name, but trailing
        // ones are. For example, "{a b : 1}" reports the name "a b ".
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos)
            return false;
        events_.onMemberName(rest.substr(0, colon), TextOrigin::Source);
        pos_ += colon + 1;
        return true;
    }

    bool readStringValue()
    {
        std::string_view text;
        TextOrigin origin {};
        if (!readString(text, origin))
            return false;
        events_.onString(text, origin);
        return true;
    }

    // Single and double quotes both work, and each only closes a string it opened. A string with
    // no backslash is returned as a view of the source text. Otherwise it is copied into scratch_
    // with its escapes resolved. That view is valid only until the next escaped string overwrites
    // scratch_, which is what TextOrigin::Scratch tells the listener.
    bool readString(std::string_view &text, TextOrigin &origin)
    {
        const char quote = *pos_++;
        const char *start = pos_;
        while (pos_ != end_ && *pos_ != quote && *pos_ != '\\')
            ++pos_;
        if (atEnd())
            return false;
        if (*pos_ == quote) {
            text = std::string_view(start, static_cast<std::size_t>(pos_ - start));
            origin = TextOrigin::Source;
            ++pos_;
            return true;
        }
        // Copies the plain run read so far. Each pass of the loop then handles one escape and the
        // next plain run.
        scratch_.assign(start, pos_);
        while (*pos_ != quote) {
            ++pos_;
            if (!readEscape())
                return false;
            const char *run = pos_;
            while (pos_ != end_ && *pos_ != quote && *pos_ != '\\')
                ++pos_;
            if (atEnd())
                return false;
            scratch_.append(run, pos_);
        }
        ++pos_;
        text = scratch_;
        origin = TextOrigin::Scratch;
        return true;
    }

    bool readEscape()
    {
        if (atEnd())
            return false;
        const char c = *pos_++;
        switch (c) {
        case 'b':
            scratch_ += '\b';
            return true;
        case 'f':
            scratch_ += '\f';
            return true;
        case 'n':
            scratch_ += '\n';
            return true;
        case 'r':
            scratch_ += '\r';
            return true;
        case 't':
            scratch_ += '\t';
            return true;
        case 'u':
            return readUnicodeEscape();
        case 'x': {
            char32_t code = 0;
            if (!readHex(2, code))
                return false;
            appendUtf8(scratch_, code);
            return true;
        }
        default:
            scratch_ += c;
            return true;
        }
    }

    bool readHex(int count, char32_t &code)
    {
        code = 0;
        for (int i = 0; i < count; ++i) {
            if (atEnd())
                return false;
            const int digit = hexValue(*pos_++);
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
        if (isHighSurrogate(unit) && end_ - pos_ >= 6 && pos_[0] == '\\' && pos_[1] == 'u') {
            const char *save = pos_;
            pos_ += 2;
            char32_t low = 0;
            if (readHex(4, low) && isLowSurrogate(low)) {
                appendUtf8(scratch_, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                return true;
            }
            // If the next escape is not a low surrogate, the reader goes back to it so the loop in
            // readString reads it again as an escape of its own.
            pos_ = save;
        }
        const bool surrogate = isHighSurrogate(unit) || isLowSurrogate(unit);
        appendUtf8(scratch_, surrogate ? kReplacementCharacter : unit);
        return true;
    }

    void readNumber()
    {
        const char *start = pos_;
        bool hasPoint = false;
        bool hasExponent = false;
        // Example: "12.5e3" sets both flags. The token ends at the first character that is not a
        // number character, such as ',' or ']'.
        for (; pos_ != end_ && isNumberChar(*pos_); ++pos_) {
            hasPoint = hasPoint || *pos_ == '.';
            hasExponent = hasExponent || *pos_ == 'e' || *pos_ == 'E';
        }
        const std::string_view token(start, static_cast<std::size_t>(pos_ - start));
        if (!hasPoint && !hasExponent) {
            std::int64_t value = 0;
            if (integerPrefix(token, value)) {
                events_.onInteger(value);
                return;
            }
        } else if (hasPoint && !hasExponent && decimalsAfterPoint(token) <= 4) {
            std::int64_t units = 0;
            if (fixedPrefix(token, units)) {
                events_.onFixed(units);
                return;
            }
        }
        // Also the integers and fixed-point values too large for 64 bits.
        events_.onDouble(doublePrefix(token));
    }

    // A value that starts with none of the value characters: a word up to the container's next
    // separator (or the end of the text at the top level), without its trailing blanks.
    void readBareWord(Context context)
    {
        const char *start = pos_;
        if (context == Context::TopLevel) {
            // At the top level the word is the whole rest of the text, so readDocument's final
            // check always finds the end.
            pos_ = end_;
        } else {
            const char close = context == Context::Array ? ']' : '}';
            // Brackets and quotes inside the word are not tracked. "[a{b, c]" gives the words
            // "a{b" and " c" is not possible because blanks were skipped first, so it gives "a{b"
            // and "c".
            while (pos_ != end_ && *pos_ != ',' && *pos_ != close)
                ++pos_;
        }
        std::string_view word(start, static_cast<std::size_t>(pos_ - start));
        while (!word.empty() && isBlank(word.back()))
            word.remove_suffix(1);
        // Only exact lowercase true, false and null are literals. Any other word, including
        // "True", is reported as a string that points into the source.
        if (word == "true" || word == "false")
            events_.onBoolean(word == "true");
        else if (word == "null")
            events_.onNull();
        else
            events_.onString(word, TextOrigin::Source);
    }

    const char *pos_;
    const char *end_;
    JsonEvents &events_;
    std::string scratch_;
};

} // namespace

bool readLenientJson(std::string_view text, JsonEvents &events)
{
    return LenientReader(text, events).readDocument();
}

} // namespace zelora
