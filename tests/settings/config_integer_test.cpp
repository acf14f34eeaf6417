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

constexpr std::optional<int> absent = std::nullopt;

const IntegerCase integerCases[] = {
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
    {u"2147483648", absent},
    {u"-2147483649", absent},
    {u"$80000000", absent},
    {u"$FFFFFFFF", absent},
    {u"99999999999999999999999999", absent},
    {u"", absent},
    {u" ", absent},
    {u"-", absent},
    {u"+-1", absent},
    {u"--1", absent},
    {u"$", absent},
    {u"0x", absent},
    {u"$-5", absent},
    {u"0x-5", absent},
    {u"$1G", absent},
    {u"1e3", absent},
    {u"12abc", absent},
    {u"1.5", absent},
    {u"100 ", absent},
    {u"\n100", absent},
    {u"1 000", absent},
    {u"- 5", absent},
    {u"x10", absent},
    {u"\u0661\u0662", absent}, // Arabic-Indic digits are not decimal digits here
    {u"\uff11", absent}, // fullwidth one
};

TEST(ConfigInteger, ReadsTheAcceptedFormsAndNothingElse)
{
    for (const IntegerCase &c : integerCases) {
        const QStringView text(c.text);
        SCOPED_TRACE(text.toString().toStdString());
        EXPECT_EQ(parseConfigInteger(text), c.expected);
    }
}

} // namespace
} // namespace zelora
