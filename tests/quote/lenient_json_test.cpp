/*
 * Checks readJsonDocument, a lenient reader that accepts single quotes, bare words, comments,
 * missing and trailing commas and text after the top value, and refuses unclosed or malformed
 * input. Results are compared through compactJson, which prints strict JSON, so each table shows
 * both what is accepted and what it becomes. Further tests fix the nesting limit and how number
 * tokens become Integer, Fixed or Double. They also check that object members keep their order and
 * duplicate names, while member lookup returns the last of a name.
 */
#include "quote/json_document.h"
#include "quote/member_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zelora {
namespace {

struct ReadCase
{
    const char *text;
    const char *compact; // nullptr: not readable
};

void expectReads(const ReadCase &c)
{
    SCOPED_TRACE(c.text);
    const auto document = readJsonDocument(c.text);
    if (c.compact == nullptr) {
        // The streamed message is built only when the expectation fails, that is when a document
        // was read, so it prints what was wrongly accepted.
        EXPECT_FALSE(document) << compactJson(document->root());
        return;
    }
    ASSERT_TRUE(document);
    EXPECT_EQ(compactJson(document->root()), c.compact);
}

TEST(LenientJson, ReadsRelaxedForms)
{
    // Bare values are trimmed, so "abc def \n" reads as "abc def", and a bare value under a name
    // runs on past ']'. A bare name keeps its inner and trailing space or tab. Words other than
    // lowercase true, false and null stay strings. An empty slot between commas is an empty
    // string, but a trailing comma adds nothing. A lone or unpaired surrogate escape yields one
    // fixed three-byte sequence, and raw bytes in a string pass through as they are.
    const ReadCase cases[] = {
        {"[]", "[]"},
        {" [ 1 , 2 ] ", "[1,2]"},
        {"{\"a\":1}", "{\"a\":1}"},
        {"{'a':'b', \"c\":'d\"'}", "{\"a\":\"b\",\"c\":\"d\\\"\"}"},
        {"{a:1, b c :2,\nd\t:3}", "{\"a\":1,\"b c \":2,\"d\\t\":3}"},
        {"{$x-y!:1}", "{\"$x-y!\":1}"},
        {"[true,false,null]", "[true,false,null]"},
        {"[True, NULL, nil]", "[\"True\",\"NULL\",\"nil\"]"},
        {"[abc def \n, x]", "[\"abc def\",\"x\"]"},
        {"[1,,2]", "[1,\"\",2]"},
        {"[,]", "[\"\"]"},
        {"[1,2,]", "[1,2]"},
        {"{\"a\":1,}", "{\"a\":1}"},
        {"{\"a\":}", "{\"a\":\"\"}"},
        {"{\"a\":x ] y}", "{\"a\":\"x ] y\"}"},
        {"/* c */ [1 /* d */, // e\n 2]", "[1,2]"},
        {"[1]; anything {", "[1]"},
        {"[1] // trailing", "[1]"},
        {"[1] /* never closed", "[1]"},
        {"  hello world \n", "\"hello world\""},
        {"true", "true"},
        {"\"\"", "\"\""},
        {"[[[]],{}]", "[[[]],{}]"},
        {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
        {"[\"line\nbreak\"]", "[\"line\\nbreak\"]"},
        {"[\"\\b\\f\\n\\r\\t\"]", "[\"\\b\\f\\n\\r\\t\"]"},
        {"[\"\\q\\/\\\\\\'\"]", "[\"q/\\\\'\"]"},
        {"['it\\'s', \"\\x41\\xe9\\u00E9\"]", "[\"it's\",\"A\xC3\xA9\xC3\xA9\"]"},
        {"[\"\\u0000\"]", "[\"\\u0000\"]"},
        {"[\"\\ud83d\\ude00\"]", "[\"\xF0\x9F\x98\x80\"]"},
        {"[\"\\ud83d\"]", "[\"\xEF\xBF\xBD\"]"},
        {"[\"\\ude00x\"]", "[\"\xEF\xBF\xBDx\"]"},
        {"[\"\\ud83d\\u0041\"]",
         "[\"\xEF\xBF\xBD"
         "A\"]"},
        {"[\"\\ud83d\\ud83d\\ude00\"]", "[\"\xEF\xBF\xBD\xF0\x9F\x98\x80\"]"},
        {"[\"\xFF\xC3\x28\"]", "[\"\xFF\xC3\x28\"]"},
    };
    for (const auto &c : cases)
        expectReads(c);
}

TEST(LenientJson, RejectsWhatCannotBeRead)
{
    const ReadCase cases[] = {
        {"", nullptr},
        {"  /* only a comment */ ", nullptr},
        {"[", nullptr},
        {"[1", nullptr},
        {"[1,", nullptr},
        {"[abc", nullptr},
        {"{", nullptr},
        {"{\"a\"", nullptr},
        {"{\"a\":", nullptr},
        {"{\"a\":1", nullptr},
        {"\"abc", nullptr},
        {"['abc\"]", nullptr},
        {"[\"abc\\", nullptr},
        {"[1 2]", nullptr},
        {"[[] []]", nullptr},
        {"{\"a\":1 \"b\":2}", nullptr},
        {"{\"a\" 1}", nullptr},
        {"{a}", nullptr},
        {"{,}", nullptr},
        {"{(a:1}", nullptr},
        {"{.a:1}", nullptr},
        {"{[a:1}", nullptr},
        {"{:1}", nullptr},
        {"[\"\\u12G4\"]", nullptr},
        {"[\"\\u12\"]", nullptr},
        {"[\"\\xZ1\"]", nullptr},
        {"[\"\\x4\"]", nullptr},
        {"[\"\\ud83d\\uZZZZ\"]", nullptr},
        {"[1 / 2]", nullptr},
        {"[1]/", nullptr},
        {"/", nullptr},
    };
    for (const auto &c : cases)
        expectReads(c);
}

std::string nested(int depth, const std::string &inner)
{
    // Wraps inner in depth opening and depth closing brackets, so depth 32 puts an empty inner
    // array 31 levels below the top one.
    return std::string(static_cast<std::size_t>(depth), '[') + inner
        + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(LenientJson, NoValueDeeperThan31LevelsBelowTheTop)
{
    // 32 brackets: the innermost array lies 31 levels below the top-level one.
    EXPECT_TRUE(readJsonDocument(nested(32, "")));
    // 33 brackets, or 32 around a number, place a value 32 levels down, and either is refused.
    EXPECT_FALSE(readJsonDocument(nested(33, "")));
    EXPECT_TRUE(readJsonDocument(nested(31, "1")));
    EXPECT_FALSE(readJsonDocument(nested(32, "1")));

    std::string objects;
    for (int i = 0; i < 31; ++i)
        objects += "{a:";
    // Objects count levels the same way: 31 "{a:" around 1 is read, but one more object inside is
    // refused.
    EXPECT_TRUE(readJsonDocument(objects + "1" + std::string(31, '}')));
    EXPECT_FALSE(readJsonDocument(objects + "{a:1}" + std::string(31, '}')));

    // Very deep input is refused whether or not its brackets are closed.
    EXPECT_FALSE(readJsonDocument(nested(100000, "")));
    EXPECT_FALSE(readJsonDocument(std::string(100000, '[')));
}

struct NumberCase
{
    const char *token;
    JsonKind kind;
    double value; // for Fixed: the value, checked against units / 10000
};

TEST(LenientJson, NumbersAreIntegersFixedPointOrDoubles)
{
    const double inf = INFINITY;
    // Tokens are read only as far as they make sense. A lone '-' is 0, "1-2" and "1.2.3" keep the
    // leading valid part, leading zeros are dropped, and a dangling or malformed exponent counts
    // as none. No point or exponent means Integer unless the value overflows int64; a point with
    // at most four decimals means Fixed; the rest are Double, overflowing to −inf or underflowing
    // to 0.
    const NumberCase cases[] = {
        {"42", JsonKind::Integer, 42},
        {"-7", JsonKind::Integer, -7},
        {"0123", JsonKind::Integer, 123},
        {"-0", JsonKind::Integer, 0},
        {"-", JsonKind::Integer, 0},
        {"1-2", JsonKind::Integer, 1},
        {"9223372036854775807", JsonKind::Integer, 9223372036854775807.0},
        {"-9223372036854775808", JsonKind::Integer, -9223372036854775808.0},
        {"9223372036854775808", JsonKind::Double, 9223372036854775808.0},
        {"3.5120", JsonKind::Fixed, 3.512},
        {"5.", JsonKind::Fixed, 5},
        {"-0.5", JsonKind::Fixed, -0.5},
        {"-.25", JsonKind::Fixed, -0.25},
        {"1.2.3", JsonKind::Fixed, 1.2},
        {"12345678901.2345", JsonKind::Fixed, 12345678901.2345},
        {"1.23456", JsonKind::Double, 1.23456},
        {"1e2", JsonKind::Double, 100},
        {"1.5E-6", JsonKind::Double, 1.5e-6},
        {"1.5e", JsonKind::Double, 1.5},
        {"1e+-2", JsonKind::Double, 1},
        {"-1e999", JsonKind::Double, -inf},
        {"1e-999", JsonKind::Double, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        const std::string text = std::string("[") + c.token + "]";
        const auto document = readJsonDocument(text);
        ASSERT_TRUE(document);
        // root is the one-element array, so its first element is the number read.
        const JsonValue number = *document->root().begin();
        ASSERT_EQ(number.kind(), c.kind);
        switch (c.kind) {
        case JsonKind::Integer:
            // For the int64 extremes, both sides convert to the same double, so the comparison
            // holds.
            EXPECT_EQ(static_cast<double>(number.integer()), c.value);
            break;
        case JsonKind::Fixed:
            // value × 10000 can land just off a whole unit in binary, for example 3.512, and
            // llround brings it back to the nearest unit.
            EXPECT_EQ(number.fixedUnits(), std::llround(c.value * 10000));
            break;
        default:
            EXPECT_EQ(number.real(), c.value);
        }
    }
}

// Fixed-point values are counted in 1/10000 in a signed 64-bit integer: from -2^63 to 2^63 - 1
// units they stay fixed-point, one unit beyond they become doubles.
TEST(LenientJson, FixedPointSpansTheWholeSixtyFourBitRange)
{
    const struct
    {
        const char *token;
        JsonKind kind;
        std::int64_t units; // for the fixed-point ones
    } cases[] = {
        {"922337203685477.5807", JsonKind::Fixed, INT64_MAX},
        {"-922337203685477.5808", JsonKind::Fixed, INT64_MIN},
        {"922337203685477.5", JsonKind::Fixed, 9223372036854775000},
        {"922337203685477.5808", JsonKind::Double, 0},
        {"-922337203685477.5809", JsonKind::Double, 0},
        {"922337203685478.0", JsonKind::Double, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        const auto document = readJsonDocument(std::string("[") + c.token + "]");
        ASSERT_TRUE(document);
        const JsonValue number = *document->root().begin();
        ASSERT_EQ(number.kind(), c.kind);
        if (c.kind == JsonKind::Fixed)
            EXPECT_EQ(number.fixedUnits(), c.units);
        else
            EXPECT_EQ(number.real(), std::strtod(c.token, nullptr));
    }
}

TEST(LenientJson, ValuesKeepTheirNamesAndOrder)
{
    const std::string text = "{b:[1,{c:'x\\ty'}], 'a\\u0041':null, b:true}";
    const auto document = readJsonDocument(text);
    ASSERT_TRUE(document);
    const JsonValue root = document->root();
    ASSERT_EQ(root.kind(), JsonKind::Object);
    EXPECT_EQ(root.size(), 3u);
    std::string names;
    for (JsonValue member : root)
        names += std::string(member.name()) + ";";
    EXPECT_EQ(names, "b;aA;b;");
    // The last member of a name wins.
    ASSERT_TRUE(root.member("b"));
    EXPECT_EQ(root.member("b")->kind(), JsonKind::Boolean);
    EXPECT_EQ(root.member("aA")->kind(), JsonKind::Null);
    EXPECT_FALSE(root.member("B"));
    // The first member is the array under the first 'b'. Stepping its iterator once reaches the
    // object holding c, whose \t escape reads as a tab.
    const JsonValue array = *root.begin();
    ASSERT_EQ(array.size(), 2u);
    auto inner = ++array.begin();
    EXPECT_EQ((*inner).member("c")->string(), "x\ty");
}

} // namespace
} // namespace zelora
