// Reads the JSON of the quote page with the relaxations that page's script literals use.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelora {

// No value may lie deeper than this many levels below the top-level value.
inline constexpr int kMaxJsonDepth = 31;

// Where the text of a string event lives: in the text being read (valid as long as that text), or
// in the reader's scratch buffer (valid only during the call).
enum class TextOrigin { Source, Scratch };

// Receives the values of a text in reading order. After a failed read the events delivered so far
// describe an unfinished value and are to be thrown away.
class JsonEvents
{
public:
    virtual ~JsonEvents() = default;
    virtual void onNull() = 0;
    virtual void onBoolean(bool value) = 0;
    virtual void onInteger(std::int64_t value) = 0;
    // A number with a point and at most four decimals, in units of 1/10000.
    virtual void onFixed(std::int64_t units) = 0;
    virtual void onDouble(double value) = 0;
    virtual void onString(std::string_view text, TextOrigin origin) = 0;
    virtual void onBeginArray() = 0;
    virtual void onEndArray() = 0;
    virtual void onBeginObject() = 0;
    virtual void onMemberName(std::string_view name, TextOrigin origin) = 0;
    virtual void onEndObject() = 0;
};

// Reads the first complete value of text, then skips blanks and comments; whatever follows is
// ignored. Returns false when the text is not readable: it ends inside a value, a ',' or ':' is
// missing, a \u or \x escape is not followed by hexadecimal digits, a '/' starts no comment, or a
// value lies more than kMaxJsonDepth levels deep. Works in one pass with bounded recursion.
bool readLenientJson(std::string_view text, JsonEvents &events);

} // namespace zelora
