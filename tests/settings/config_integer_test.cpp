/*
 * Table-driven test of parseConfigInteger. It accepts leading spaces and tabs, one optional sign,
 * and decimal digits or hex digits after $, 0x or 0X, as long as the value fits in an int.
 * Anything else gives no value: trailing or inner spaces, a newline, an exponent, a decimal point,
 * a sign after the hex prefix, digits that are not ASCII, or overflow.
 */
#include "settings/config_integer.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace zelora {
namespace {

struct IntegerCase
{
    const char16_t *text;
    std::optional<int> expected;
};

// Rejected rows name this constant, so they all read alike.
constexpr std::optional<int> kAbsent = std::nullopt;

// -$80000000 is -2147483648, which fits in an int, while $80000000 is 2147483648, which does not.
// Twenty leading zeros do not count towards overflow.
const IntegerCase kIntegerCases[] = {
    {u"100", 100},
    {u" 100", 100},
    {u"\t-5", -5},
    {u" \t +7", 7},
    {u"-0", 0},
    {u"007", 7},
    {u"$1F", 31},
    {u"$1f", 31},
    {u"0x1f", 31},
    {u"0X1F", 31},
    {u"-$10", -16},
    {u"+0x10", 16},
    {u"2147483647", 2147483647},
    {u"-2147483648", -2147483647 - 1},
    {u"$7FFFFFFF", 2147483647},
    {u"-$80000000", -2147483647 - 1},
    {u"000000000000000000002147483647", 2147483647},
    {u"2147483648", kAbsent},
    {u"-2147483649", kAbsent},
    {u"$80000000", kAbsent},
    {u"$FFFFFFFF", kAbsent},
    {u"99999999999999999999999999", kAbsent},
    {u"", kAbsent},
    {u" ", kAbsent},
    {u"-", kAbsent},
    {u"+-1", kAbsent},
    {u"--1", kAbsent},
    {u"$", kAbsent},
    {u"0x", kAbsent},
    {u"$-5", kAbsent},
    {u"0x-5", kAbsent},
    {u"$1G", kAbsent},
    {u"1e3", kAbsent},
    {u"12abc", kAbsent},
    {u"1.5", kAbsent},
    {u"100 ", kAbsent},
    {u"\n100", kAbsent},
    {u"1 000", kAbsent},
    {u"- 5", kAbsent},
    {u"x10", kAbsent},
    {u"\u0661\u0662", kAbsent}, // Arabic-Indic digits are not decimal digits here
    {u"\uff11", kAbsent}, // fullwidth one
};

TEST(ConfigInteger, ReadsTheAcceptedFormsAndNothingElse)
{
    for (const IntegerCase &c : kIntegerCases) {
        const QStringView text(c.text);
        SCOPED_TRACE(text.toString().toStdString());
        EXPECT_EQ(parseConfigInteger(text), c.expected);
    }
}

} // namespace
} // namespace zelora
