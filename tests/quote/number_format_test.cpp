/*
 * Tests the number helpers. makeParseFormat and makeDisplayFormat each fix their own separator
 * pair. readNumber parses plain decimal text strictly under a format and gives 0 for any text it
 * rejects. formatPrice prints a double with two or four decimals, grouping thousands and rounding
 * half up on the exact binary value. It keeps at most 15 significant digits and switches to a
 * general E form from 1E18. A randomized test holds formatPrice to expandedPrice, which builds the
 * same text from exactDigits and roundHalfUp with no grouping.
 */
#include "quote/number_format.h"

#include "quote/exact_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zelora {
namespace {

// Each factory is given the pair opposite to the one it sets, so the next test shows that the
// factory's own pair wins over the input's.
const NumberFormat kParse = makeParseFormat({',', '.'});
const NumberFormat kDisplay = makeDisplayFormat({'.', ','});

TEST(NumberFormats, ReplaceOnlyTheirTwoCharacters)
{
    EXPECT_EQ(kParse.decimalSeparator, '.');
    EXPECT_EQ(kParse.thousandSeparator, ',');
    EXPECT_EQ(kDisplay.decimalSeparator, ',');
    EXPECT_EQ(kDisplay.thousandSeparator, '.');
}

// A value of 0 is also the expected result for rejected text, so rejection and a literal zero
// cannot be told apart here.
struct ReadCase
{
    std::string text;
    double value;
};

TEST(ReadNumber, AcceptsOnlyThePlainNumberForms)
{
    // Leading spaces and tabs pass, but a newline, trailing whitespace or an embedded NUL does
    // not. One sign is allowed, which may follow the whitespace. A point needs a digit on at least
    // one side, and an exponent needs digits. Grouping separators are refused. A 255-character
    // text parses and a 256-character one does not, and an overflowing 1e999 is rejected.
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
        {"+-5", 0},
        {"-+5", 0},
        {" +.5", 0.5},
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
        // The quotes make leading and trailing whitespace visible in the failure trace.
        SCOPED_TRACE("\"" + c.text + "\"");
        // Exact double equality: "3.5120" must parse to the same nearest double as the literal
        // 3.512.
        EXPECT_EQ(readNumber(c.text, kParse), c.value);
    }
}

TEST(ReadNumber, FollowsTheSeparatorsOfItsFormat)
{
    // The aggregate order is decimal then thousand, so this format reads "3,5". "1,5," fails on
    // its second decimal separator.
    const NumberFormat commaDecimal {',', '.'};
    EXPECT_EQ(readNumber("3,5", commaDecimal), 3.5);
    EXPECT_EQ(readNumber("3.5", commaDecimal), 0);
    EXPECT_EQ(readNumber(" -3,5e+1", commaDecimal), -35);
    EXPECT_EQ(readNumber("\t+,25", commaDecimal), 0.25);
    EXPECT_EQ(readNumber("1,5,", commaDecimal), 0);
}

struct PriceCase
{
    double value;
    const char *twoDecimals;
    const char *fourDecimals;
};

TEST(FormatPrice, GroupsAndRoundsHalfUpOnTheExactValue)
{
    // Worked example: 12345678901234567.0 is stored as 12345678901234568. At 15 significant digits
    // it rounds to 123456789012346, and the positions after that print as zeros, giving
    // 12.345.678.901.234.600. -0.001 rounds to zero at two decimals and then prints without a
    // sign.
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
        {0.03125, "0,03", "0,0313"},
        // Carries through the point and into a new group.
        {9.99995, "10,00", "10,0000"},
        {-999.9999, "-1.000,00", "-999,9999"},
        {99999999999.9999, "100.000.000.000,00", "99.999.999.999,9999"},
        {99999999999.99995, "100.000.000.000,00", "100.000.000.000,0000"},
        {-1234.5, "-1.234,50", "-1.234,5000"},
        {-0.001, "0,00", "-0,0010"},
        {-0.125, "-0,13", "-0,1250"},
        {-0.0, "0,00", "0,0000"},
        {5e-324, "0,00", "0,0000"},
        // At most 15 significant digits; the positions after them print as zeros.
        {123456789012345.67, "123.456.789.012.346,00", "123.456.789.012.346,0000"},
        {12345678901.23456, "12.345.678.901,23", "12.345.678.901,2346"},
        {9999999999999.994, "9.999.999.999.999,99", "9.999.999.999.999,9900"},
        {1e13, "10.000.000.000.000,00", "10.000.000.000.000,0000"},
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

// The price read off the exact decimal expansion of the value, without grouping: what
// formatPrice must give, however it gets there.
std::string expandedPrice(double value, int decimals)
{
    // Keeps the leading digits up to the last decimal shown, but never more than 15. For example
    // 3.5123 has digits "35123" with pointPosition 1, so 2 decimals keep 3 digits and give "3,51".
    DecimalDigits number = exactDigits(std::fabs(value));
    roundHalfUp(number, std::min(number.pointPosition + decimals, 15));
    // Positions before the first digit (negative for values below 1) and past the kept digits read
    // as '0'. For example 0.03 has digits "3" and point -1, so positions -1 and 0 give "03".
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(number.digits.size())
            ? number.digits[static_cast<std::size_t>(i)]
            : '0';
    };
    const int point = number.pointPosition;
    // A minus is written only when some digit remains, so a value with no digits left prints
    // unsigned, as the -0.001 and -0.0 cases expect.
    std::string text = value < 0 && !number.digits.empty() ? "-" : "";
    // pointPosition counts the integer digits, so a value below 1 needs an explicit leading zero.
    if (point <= 0)
        text += '0';
    for (int i = 0; i < point; ++i)
        text += digitAt(i);
    // The decimal comma matches kDisplay. Grouping dots are never written here and are stripped
    // from formatPrice's text before comparing.
    text += ',';
    for (int i = point; i < point + decimals; ++i)
        text += digitAt(i);
    return text;
}

TEST(FormatPrice, AgreesWithTheExactExpansionNearTiesAndAcrossMagnitudes)
{
    // A fixed seed makes every run test the same values, so a failure can be reproduced.
    std::mt19937_64 random(27);
    std::vector<double> values;
    // Each pass adds 8 values, each checked at both signs and both patterns: 20000 × 8 × 4 =
    // 640000 comparisons.
    for (int i = 0; i < 20000; ++i) {
        // Any magnitude below the general format's 1E18 (2^59 is about 5.8E17).
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                    std::uniform_int_distribution<int>(-70, 59)(random)));
        // Halves of the last decimal shown, exact in binary (k / 2^n) or next to a decimal one.
        const auto k = std::uniform_int_distribution<std::int64_t>(1, 1 << 30)(random);
        values.push_back(
            std::ldexp(static_cast<double>(k), -std::uniform_int_distribution<int>(1, 24)(random)));
        // An odd multiple of 0.00005 lies halfway between two four-decimal values, and times 100
        // it lies between two-decimal ones. For k = 1 these are 0.00015 and 0.015. Such ties are
        // rarely exact in binary, so the doubles on each side are tested as well.
        const double decimalTie = static_cast<double>(2 * k + 1) / 20000;
        for (const double tie : {decimalTie * 100, decimalTie})
            for (const double near : {std::nextafter(tie, 0.0), tie, std::nextafter(tie, 1e300)})
                values.push_back(near);
    }
    std::size_t mismatches = 0;
    for (const double magnitude : values) {
        for (const double value : {magnitude, -magnitude}) {
            for (const auto &[pattern, decimals] : {std::pair {PricePattern::TwoDecimals, 2},
                                                    std::pair {PricePattern::FourDecimals, 4}}) {
                std::string shown = formatPrice(value, pattern, kDisplay);
                // Removes only the grouping dots, leaving sign, digits and the decimal comma,
                // which expandedPrice also writes.
                std::erase(shown, '.');
                // Every mismatch is counted, but only the first five are printed. hexfloat shows
                // the exact double that failed.
                if (shown != expandedPrice(value, decimals) && ++mismatches <= 5)
                    ADD_FAILURE() << std::hexfloat << value << ": " << shown << " against "
                                  << expandedPrice(value, decimals);
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(FormatPrice, UsesTheSeparatorsOfItsFormat)
{
    EXPECT_EQ(formatPrice(1234567.891, PricePattern::TwoDecimals, {'.', ' '}), "1 234 567.89");
    // The E form uses the format's decimal separator too, so this gives "1.5E20" where kDisplay
    // gives "1,5E20".
    EXPECT_EQ(formatPrice(1.5e20, PricePattern::TwoDecimals, {'.', ','}), "1.5E20");
}

} // namespace
} // namespace zelora
