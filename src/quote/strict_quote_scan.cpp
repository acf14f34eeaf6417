#include "quote/strict_quote_scan.h"

#include "quote/json_document.h"
#include "quote/member_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace zelora {

namespace {

// Byte classes, looked up in one table so that the loops over long runs test one load a byte.
enum ByteClass : std::uint8_t {
    kStrictBlank = 1, // ' ', '\t', '\n', '\r'
    kLenientBlank = 2, // the strict blanks and '\f', '\b', which the full reader also skips
    kNumberChar = 4, // digits, '+', '-', '.', 'e', 'E'
    kInBareWord = 8, // all but ',' and '}'
};

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes {};
    for (const unsigned char c : {' ', '\t', '\n', '\r'})
        classes[c] |= kStrictBlank | kLenientBlank;
    for (const unsigned char c : {'\f', '\b'})
        classes[c] |= kLenientBlank;
    for (const unsigned char c : {'+', '-', '.', 'e', 'E'})
        classes[c] |= kNumberChar;
    for (unsigned char c = '0'; c <= '9'; ++c)
        classes[c] |= kNumberChar;
    for (auto &byteClass : classes)
        byteClass |= kInBareWord;
    for (const unsigned char c : {',', '}'})
        classes[c] &= ~kInBareWord;
    return classes;
}();

bool is(char c, ByteClass byteClass)
{
    return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

// The first byte from `from` on that is not of the class, or `end`. The loops run on this local
// pointer rather than on the scanner's member, which the compiler would store at every byte.
const char *skip(const char *from, const char *end, ByteClass byteClass)
{
    while (from != end && is(*from, byteClass))
        ++from;
    return from;
}

// The same where a byte not of the class is sure to come before the end of the text.
const char *skipKnownEnd(const char *from, ByteClass byteClass)
{
    while (is(*from, byteClass))
        ++from;
    return from;
}

// The first '"' from `from` on, or `end`; eight bytes at a time, as most of the array's bytes lie
// in strings. The scan has made sure that the text holds no '\\', so this is a string's end.
// Inlined: a call for every string costs a tenth of the scan.
[[gnu::always_inline]] inline const char *stringEnd(const char *from, const char *end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighs = 0x8080808080808080;
        for (; end - from >= 8; from += 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, from, sizeof bytes);
            bytes ^= kOnes * '"';
            // The high bit of the first zero byte is the lowest bit set; bits above it may be
            // wrong.
            if (const std::uint64_t found = (bytes - kOnes) & ~bytes & kHighs)
                return from + std::countr_zero(found) / 8;
        }
    }
    return std::find(from, end, '"');
}

// The value of a wanted member, as far as its text is concerned: a number's text is written anew
// from its value, every other value's text is its token.
struct MemberValue
{
    std::string_view token;
    bool isNumber = false;
};

enum WantedMember { kSymbol, kBuy, kSell, kChange, kNotWanted };

// By length first: a comparison of known length needs no call.
WantedMember wantedMember(std::string_view name)
{
    auto equals = [name](std::string_view wanted) {
        return std::memcmp(name.data(), wanted.data(), wanted.size()) == 0;
    };
    switch (name.size()) {
    case 4:
        return equals("alis") ? kBuy : kNotWanted;
    case 5:
        return equals("satis") ? kSell : kNotWanted;
    case 10:
        return equals("sembolkisa") ? kSymbol : kNotWanted;
    case 12:
        return equals("yuzdedegisim") ? kChange : kNotWanted;
    default:
        return kNotWanted;
    }
}

// Each step takes the position of what it reads and gives the position after it, or nullptr
// where the text leaves the strict form; positions pass by value so that they stay in registers.
class StrictScanner
{
public:
    StrictScanner(std::string_view text, const NumberFormat &parseFormat, const RowSymbols &rows,
                  FurtherPicks *further)
        : m_begin(text.data())
        // npos + 1 is 0.
        , m_end(text.data() + (text.find_last_of(']') + 1))
        , m_textEnd(text.data() + text.size())
        , m_parseFormat(parseFormat)
        , m_rows(rows)
        , m_further(further)
    { }

    // Mirrors the full reader's loops step by step; false where they would take a path this
    // scanner does not follow, or fail.
    bool scanArray()
    {
        // Strict strings have no escapes; a '\\' elsewhere is no strict form either. Ruling it
        // out at once lets a string end at the next '"'.
        const std::string_view text(m_begin, static_cast<std::size_t>(m_textEnd - m_begin));
        if (text.find('\\') != std::string_view::npos || m_end == m_begin)
            return false;
        const char *p = skipBlanks(m_begin);
        if (p == m_end || *p != '[')
            return false;
        ++p;
        while (true) {
            p = skipBlanks(p);
            if (p == m_end)
                return false;
            if (*p == ']')
                break;
            if (*p != '{' || !(p = scanRecord(p)) || !(p = separator(p, ']')))
                return false;
        }
        // Whatever follows the array is ignored, unless it starts with a comment or a blank the
        // full reader must look at.
        p = skip(p + 1, m_textEnd, kStrictBlank);
        return p == m_textEnd || (*p != '/' && !is(*p, kLenientBlank));
    }

    QuoteSelection &selection() { return m_selection; }

private:
    // The array's part of the text ends with its last ']', which is no blank and no number
    // character and lies after every position the scan reads in the array: loops over blanks and
    // numbers stop at it without looking for the end, and what they give is never m_end.
    const char *skipBlanks(const char *p) const { return skipKnownEnd(p, kStrictBlank); }

    // Where c is, as strict pages mostly write it, or else after blanks.
    const char *expect(const char *p, char c) const { return *p == c ? p : skipBlanks(p); }

    // Blanks, then a ',' (stepped over) or the closing character (left in place).
    const char *separator(const char *p, char close) const
    {
        p = expect(p, ',');
        if (*p == ',')
            return p + 1;
        return *p == close ? p : nullptr;
    }

    const char *scanRecord(const char *p)
    {
        ++p;
        std::array<MemberValue, kNotWanted> wanted {};
        while (true) {
            p = expect(p, '"');
            if (*p == '}')
                break;
            std::string_view name;
            MemberValue value;
            if (*p != '"' || !(p = scanString(p, name)))
                return nullptr;
            p = expect(p, ':');
            if (*p != ':')
                return nullptr;
            p = expect(p + 1, '"');
            if (!(p = scanValue(p, value)) || !(p = separator(p, '}')))
                return nullptr;
            // Of several members of one name, the last one counts.
            if (const WantedMember member = wantedMember(name); member != kNotWanted)
                wanted[member] = value;
        }
        pick(wanted);
        return p + 1;
    }

    const char *scanString(const char *p, std::string_view &text) const
    {
        const char *start = p + 1;
        p = stringEnd(start, m_end);
        if (p == m_end)
            return nullptr;
        text = std::string_view(start, static_cast<std::size_t>(p - start));
        return p + 1;
    }

    const char *scanValue(const char *p, MemberValue &value) const
    {
        const char c = *p;
        if (c == '"')
            return scanString(p, value.token);
        const char *start = p;
        if (c == '-' || (c >= '0' && c <= '9')) {
            p = skipKnownEnd(p, kNumberChar);
            value = {std::string_view(start, static_cast<std::size_t>(p - start)), true};
            return p;
        }
        if (c == '\'' || c == '[' || c == '{' || c == '/' || is(c, kLenientBlank))
            return nullptr;
        // A bare word runs to the object's next ',' or '}', without its trailing blanks; its text
        // is the word itself ("true", "false"), but null's text is "".
        p = skip(p, m_end, kInBareWord);
        if (p == m_end)
            return nullptr;
        std::string_view word(start, static_cast<std::size_t>(p - start));
        while (!word.empty() && is(word.back(), kLenientBlank))
            word.remove_suffix(1);
        value.token = word == "null" ? std::string_view() : word;
        return p;
    }

    // A number's text as the full reader writes it; rare on the page, so read by that reader.
    static std::string numberText(std::string_view token)
    {
        const auto document = readJsonDocument(token);
        return document ? valueText(document->root()) : std::string();
    }

    void pick(const std::array<MemberValue, kNotWanted> &wanted)
    {
        // Most records are of no row: a string symbol nobody wants is all they cost.
        if (!wanted[kSymbol].isNumber && !isPicked(wanted[kSymbol].token, m_rows, m_further))
            return;
        std::array<std::string, kNotWanted> written;
        std::array<std::string_view, kNotWanted> texts;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            texts[i] = wanted[i].token;
            if (wanted[i].isNumber) {
                written[i] = numberText(wanted[i].token);
                texts[i] = written[i];
            }
        }
        pickRecord(m_selection, m_rows, m_parseFormat,
                   {texts[kSymbol], texts[kBuy], texts[kSell], texts[kChange]}, m_further);
    }

    const char *m_begin;
    const char *m_end; // after the last ']', or m_begin when there is none
    const char *m_textEnd;
    const NumberFormat &m_parseFormat;
    const RowSymbols &m_rows;
    FurtherPicks *m_further;
    QuoteSelection m_selection;
};

} // namespace

std::optional<QuoteSelection> scanStrictQuoteArray(std::string_view arrayText,
                                                   const NumberFormat &parseFormat,
                                                   const RowSymbols &rows, FurtherPicks *further)
{
    StrictScanner scanner(arrayText, parseFormat, rows, further);
    if (!scanner.scanArray())
        return std::nullopt;
    return std::move(scanner.selection());
}

} // namespace zelora
