#include "quote/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zelora {
namespace {

const NumberFormat kParse = makeParseFormat({',', '.'});
const NumberFormat kDisplay = makeDisplayFormat({'.', ','});

TEST(NumberFormats, ReplaceOnlyTheirTwoCharacters)
{
    EXPECT_EQ(kParse.decimalSeparator, '.');
    EXPECT_EQ(kParse.thousandSeparator, ',');
    EXPECT_EQ(kDisplay.decimalSeparator, ',');
    EXPECT_EQ(kDisplay.thousandSeparator, '.');
}

struct ReadCase
{
    std::string text;
    double value;
};

TEST(ReadNumber, AcceptsOnlyThePlainNumberForms)
{
    const ReadCase cases[] = {
        {"3.5120", 3.512},
        {" 3.5120", 3.512},
        {" \t 3.5", 3.5},
        {"+5", 5},
        {"-5", -5},
        {"  -0.25", -0.25},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"2.5e+1", 25},
        {"1e-9", 1e-9},
        {"007", 7},
        {std::string(254, '0') + "1", 1},
        {"3.5120 ", 0},
        {"3,5120", 0},
        {"1,000", 0},
        {"1,000.5", 0},
        {".", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"- 5", 0},
        {"--5", 0},
        {"1e", 0},
        {"1e+", 0},
        {"e5", 0},
        {"1.2.3", 0},
        {"abc", 0},
        {"12a", 0},
        {"0x10", 0},
        {"INF", 0},
        {"nan", 0},
        {"\n5", 0},
        {"5\n", 0},
        {std::string("5\0", 2), 0},
        {"1e999", 0},
        {std::string(255, '0') + "1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(readNumber(c.text, kParse), c.value);
    }
}

TEST(ReadNumber, FollowsTheSeparatorsOfItsFormat)
{
    const NumberFormat commaDecimal {',', '.'};
    EXPECT_EQ(readNumber("3,5", commaDecimal), 3.5);
    EXPECT_EQ(readNumber("3.5", commaDecimal), 0);
}

struct PriceCase
{
    double value;
    const char *twoDecimals;
    const char *fourDecimals;
};

TEST(FormatPrice, GroupsAndRoundsHalfUpOnTheExactValue)
{
    const PriceCase cases[] = {
        {1234.5, "1.234,50", "1.234,5000"},
        {1234567.891, "1.234.567,89", "1.234.567,8910"},
        {0, "0,00", "0,0000"},
        {0.5, "0,50", "0,5000"},
        {145.678, "145,68", "145,6780"},
        {145.5, "145,50", "145,5000"},
        {3.5, "3,50", "3,5000"},
        {3.5123, "3,51", "3,5123"},
        {4.56789, "4,57", "4,5679"},
        {12345.6789, "12.345,68", "12.345,6789"},
        {999.0, "999,00", "999,0000"},
        {100000.0, "100.000,00", "100.000,0000"},
        // Ties: exact ones go up; 1.005 and 2.675 lie just below theirs as doubles.
        {2.345, "2,35", "2,3450"},
        {250.125, "250,13", "250,1250"},
        {1.005, "1,00", "1,0050"},
        {2.675, "2,67", "2,6750"},
        {0.125, "0,13", "0,1250"},
        {0.00005, "0,00", "0,0001"},
        {0.00004999, "0,00", "0,0000"},
        {999.995, "1.000,00", "999,9950"},
        {0.9999999, "1,00", "1,0000"},
        {-1234.5, "-1.234,50", "-1.234,5000"},
        {-0.001, "0,00", "-0,0010"},
        {-0.0, "0,00", "0,0000"},
        {5e-324, "0,00", "0,0000"},
        // At most 15 significant digits; the positions after them print as zeros.
        {123456789012345.67, "123.456.789.012.346,00", "123.456.789.012.346,0000"},
        {12345678901.23456, "12.345.678.901,23", "12.345.678.901,2346"},
        {12345678901234567.0, "12.345.678.901.234.600,00", "12.345.678.901.234.600,0000"},
        {999999999999999.9, "1.000.000.000.000.000,00", "1.000.000.000.000.000,0000"},
        {9.99999999999999e17, "999.999.999.999.999.000,00", "999.999.999.999.999.000,0000"},
        // From 1E18 on: the general format with 15 significant digits.
        {1e18, "1E18", "1E18"},
        {1.5e20, "1,5E20", "1,5E20"},
        {-2e18, "-2E18", "-2E18"},
        {123456789012345678901.0, "1,23456789012346E20", "1,23456789012346E20"},
        {1e300, "1E300", "1E300"},
        {std::numeric_limits<double>::infinity(), "INF", "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF", "-INF"},
        {std::nan(""), "NAN", "NAN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatPrice(c.value, PricePattern::TwoDecimals, kDisplay), c.twoDecimals);
        EXPECT_EQ(formatPrice(c.value, PricePattern::FourDecimals, kDisplay), c.fourDecimals);
    }
}

TEST(FormatPrice, UsesTheSeparatorsOfItsFormat)
{
    EXPECT_EQ(formatPrice(1234567.891, PricePattern::TwoDecimals, {'.', ' '}), "1 234 567.89");
    EXPECT_EQ(formatPrice(1.5e20, PricePattern::TwoDecimals, {'.', ','}), "1.5E20");
}

} // namespace
} // namespace zelora
