/*
 * Tests memberText, which finds one member of the root of a document parsed by readJsonDocument
 * and returns that member's value as text. The objects use lenient forms such as unquoted keys,
 * single quotes and bare words. The expected texts show the rules: strings are unescaped, and
 * numbers are reprinted with at most 15 significant digits, in E notation from 1E15 up and below
 * 1E-5. true and false come back as words, null and a missing member as empty text, and arrays and
 * objects as compact JSON. A second test checks that a root that is not an object has no members.
 */
#include "quote/json_document.h"
#include "quote/member_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelora {
namespace {

// One input object and the expected text; an empty text stands both for a null member and for a
// missing one.
struct TextCase
{
    const char *object;
    const char *text; // memberText(object, "v")
};

TEST(MemberText, WritesEachKindOfValue)
{
    // 999999999999999.9 has 16 significant digits, so rounding to 15 carries up to
    // 1000000000000000, which then prints in E form like 1e15. With a duplicate key the last value
    // is expected, and -0.0 loses its sign.
    const TextCase cases[] = {
        {"{v:'3.5120'}", "3.5120"},
        {"{v:\" 3.5\\u0031 \"}", " 3.51 "},
        {"{v:3.5120}", "3.512"},
        {"{v:40.1230}", "40.123"},
        {"{v:5.0}", "5"},
        {"{v:1.50}", "1.5"},
        {"{v:-0.0}", "0"},
        {"{v:-0.25}", "-0.25"},
        {"{v:-42}", "-42"},
        {"{v:007}", "7"},
        {"{v:-9223372036854775808}", "-9223372036854775808"},
        {"{v:1e15}", "1E15"},
        {"{v:1e14}", "100000000000000"},
        {"{v:0.000001}", "1E-6"},
        {"{v:0.00001}", "0.00001"},
        {"{v:1.0000e0}", "1"},
        {"{v:-2.5e-7}", "-2.5E-7"},
        {"{v:123456.789012}", "123456.789012"},
        {"{v:1.23456789012345678}", "1.23456789012346"},
        {"{v:0.30000000000000004}", "0.3"},
        {"{v:12345678901234567890}", "1.23456789012346E19"},
        // The exact tie at the 16th digit rounds up.
        {"{v:1000000000000005e0}", "1.00000000000001E15"},
        {"{v:999999999999999.9e0}", "1E15"},
        {"{v:1e999}", "INF"},
        {"{v:true}", "true"},
        {"{v:false}", "false"},
        {"{v:null}", ""},
        {"{w:1}", ""},
        {"{v:bare word }", "bare word"},
        {"{v:[1, 'a\"', {b: null, c:[]}, 2.50]}", "[1,\"a\\\"\",{\"b\":null,\"c\":[]},2.5]"},
        {"{v:{'x\\ny':'\\u0001'}}", "{\"x\\ny\":\"\\u0001\"}"},
        {"{v:1, v:2}", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object);
        const auto document = readJsonDocument(c.object);
        // ASSERT returns from the whole test, so one object that fails to parse skips every case
        // after it.
        ASSERT_TRUE(document);
        EXPECT_EQ(memberText(document->root(), "v"), c.text);
    }
}

TEST(MemberText, OnlyObjectsHaveMembers)
{
    // An array holding an object with "v", a string equal to "v", a number and null all give empty
    // text, so only the root itself is searched.
    for (const char *text : {"[{\"v\":1}]", "\"v\"", "5", "null"}) {
        SCOPED_TRACE(text);
        const auto document = readJsonDocument(text);
        ASSERT_TRUE(document);
        EXPECT_EQ(memberText(document->root(), "v"), "");
    }
}

} // namespace
} // namespace zelora
