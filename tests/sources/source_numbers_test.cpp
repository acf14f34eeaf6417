/*
 * Tests the three number readers. readTurkishNumber uses points for thousands and a comma for
 * decimals, readPointNumber reads the bulletin's point decimals, and asPrice keeps only positive
 * values.
 */
#include "sources/source_numbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelora {
namespace {

struct NumberCase
{
    const char16_t *text;
    std::optional<double> value;
};

TEST(SourceNumbers, TurkishFormGroupsThousandsWithPointsAndSeparatesDecimalsWithAComma)
{
    // After a point, groups must have exactly three digits, and one comma must have digits on both
    // sides. Surrounding blanks are trimmed and a leading minus is allowed. Exponents, currency or
    // percent signs, empty text and oversized digit strings are refused, so "6.587" reads as 6587.
    const NumberCase cases[] = {
        {u"6.587", 6587}, // thousands, not six and a half
        {u"46,490", 46.49},
        {u"6.383,95", 6383.95},
        {u"1.234.567,5", 1234567.5},
        {u"0,2832", 0.2832},
        {u"139,695", 139.695},
        {u"42", 42},
        {u" 12,5\t", 12.5},
        {u"-0,62", -0.62},
        {u"0", 0},
        {u"6.58", std::nullopt}, // a point decimal is not the Turkish form
        {u"6.5870", std::nullopt},
        {u".587", std::nullopt},
        {u"1234.567", std::nullopt},
        {u"6,", std::nullopt},
        {u",5", std::nullopt},
        {u"6,5,1", std::nullopt},
        {u"1,5e3", std::nullopt},
        {u"$3.352,89", std::nullopt},
        {u"%0,08", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"-", std::nullopt},
        {u"NaN", std::nullopt},
        {u"1.000.000.000.000.000.000.000.000.000.000", std::nullopt}, // longer than any price
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(readTurkishNumber(QString::fromUtf16(c.text)), c.value);
    }
}

TEST(SourceNumbers, BulletinNumbersArePointDecimalsOfAnyLength)
{
    // Any number of decimals after a single point. No sign, comma, exponent or bare point is
    // accepted, and surrounding whitespace and line breaks are trimmed.
    const NumberCase cases[] = {
        {u"2.138", 2.138}, // the bulletin's point is a decimal point
        {u"0.03575", 0.03575},      {u"48.9008", 48.9008},  {u"100", 100},
        {u"\n\t\t7.8931 ", 7.8931}, {u"", std::nullopt},    {u" \n ", std::nullopt},
        {u"7,8931", std::nullopt},  {u"7.", std::nullopt},  {u".5", std::nullopt},
        {u"-1.2", std::nullopt},    {u"1e3", std::nullopt}, {u"1.2.3", std::nullopt},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(readPointNumber(QString::fromUtf16(c.text)), c.value);
    }
}

// Zero, negatives and an absent value all become no price, so a 0 from a source is never shown as
// a price.
TEST(SourceNumbers, OnlyANumberAboveZeroIsAPrice)
{
    EXPECT_EQ(asPrice(6587.0), 6587.0);
    EXPECT_EQ(asPrice(0.0), std::nullopt);
    EXPECT_EQ(asPrice(-1.0), std::nullopt);
    EXPECT_EQ(asPrice(std::nullopt), std::nullopt);
}

} // namespace
} // namespace zelora
