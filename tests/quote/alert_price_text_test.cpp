// Alert prices as text: what the user may type, what the file holds, and the Turkish list form.
#include "quote/alert_price_text.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

// One input text and the price it must read as, or nullopt where the text must be refused.
struct TypedCase
{
    const char *text;
    std::optional<double> price;
};

TEST(AlertPriceText, TypedPricesTakeTheTurkishFormAndAPoint)
{
    // A point followed by exactly three digits is grouping ("2.950" is 2950, "12.500" is 12500),
    // otherwise it is the decimal mark ("34.12"); groups of other sizes, a second comma, a bare
    // leading or trailing mark, a sign, zero, an exponent and an inner space are refused. Fifteen
    // digits is the largest accepted: "999.999.999.999.999" passes, "1000000000000000" does not.
    const TypedCase cases[] = {
        {"2.950,50", 2950.5},
        {"2950.5", 2950.5},
        {"2950,5", 2950.5},
        {"2.950", 2950},
        {"12.500", 12500},
        {"34.12", 34.12},
        {"1.234.567,8", 1234567.8},
        {"1.234.567", 1234567},
        {" 2950 ", 2950},
        {"0,0001", 0.0001},
        {"999.999.999.999.999", 999999999999999},
        {"100000000000000", 1e14},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1.2345,5", std::nullopt},
        {"2950,", std::nullopt},
        {",5", std::nullopt},
        {".5", std::nullopt},
        {"2950.", std::nullopt},
        {"-2950", std::nullopt},
        {"+2950", std::nullopt},
        {"0", std::nullopt},
        {"0,00", std::nullopt},
        {"1e3", std::nullopt},
        {"2 950", std::nullopt},
        {"1000000000000000", std::nullopt},
        {"1234567890,123456", std::nullopt},
        {"99999999999999999999999999999999999999", std::nullopt},
    };
    for (const TypedCase &c : cases) {
        // Each failure is labelled with the input text that caused it.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTypedAlertPrice(c.text), c.price);
    }
}

TEST(AlertPriceText, StoredPricesArePlainDecimalsWithAPoint)
{
    EXPECT_EQ(readStoredAlertPrice("2950.5"), 2950.5);
    // A trailing zero is accepted in the stored form and reads as the same number.
    EXPECT_EQ(readStoredAlertPrice("2950.50"), 2950.5);
    EXPECT_EQ(readStoredAlertPrice("0.0001"), 0.0001);
    // The stored form takes only a plain decimal with a point: no grouping, comma, surrounding
    // space, sign, zero, exponent, nan, inf or hex.
    for (const char *refused : {"2.950,50", "2950,5", "1.234.567", " 2950", "2950 ", "-1", "0", "",
                                "1e3", "nan", "inf", "0x10"})
        EXPECT_EQ(readStoredAlertPrice(refused), std::nullopt) << refused;
}

// Every typed price is stored as the shortest text that reads back as exactly that number.
TEST(AlertPriceText, StoredTextIsShortestAndReadsBackExactly)
{
    // Each price with its expected stored text, which must also read back to the same double.
    const std::pair<double, const char *> cases[] = {
        {2950.5, "2950.5"},
        {2950, "2950"},
        {0.1, "0.1"},
        {34.1234, "34.1234"},
        {1e14, "100000000000000"},
        {999999999999999, "999999999999999"},
    };
    for (const auto &[price, text] : cases) {
        EXPECT_EQ(storedAlertPriceText(price), text);
        EXPECT_EQ(readStoredAlertPrice(text), price);
    }
    // Prices parsed from typed Turkish text must survive storing and reading back unchanged,
    // including twelve integer digits with three decimals.
    for (const char *typed : {"0,3", "2.950,07", "1.234.567,89", "123.456.789.012,345"}) {
        const auto price = readTypedAlertPrice(typed);
        ASSERT_TRUE(price) << typed;
        EXPECT_EQ(readStoredAlertPrice(storedAlertPriceText(*price)), price) << typed;
    }
}

TEST(AlertPriceText, TurkishTextHasThePatternsDecimalsOrMore)
{
    using enum PricePattern;
    EXPECT_EQ(turkishAlertPriceText(2950.5, TwoDecimals), "2.950,50");
    // Two decimals is a minimum, not a rounding: 2950.125 keeps its third digit.
    EXPECT_EQ(turkishAlertPriceText(2950.125, TwoDecimals), "2.950,125");
    EXPECT_EQ(turkishAlertPriceText(34.125, FourDecimals), "34,1250");
    EXPECT_EQ(turkishAlertPriceText(1234567, TwoDecimals), "1.234.567,00");
    EXPECT_EQ(turkishAlertPriceText(950, TwoDecimals), "950,00");
    // Turkish output is accepted by the typed-price reader and gives back the same number.
    EXPECT_EQ(readTypedAlertPrice(turkishAlertPriceText(1234567.8, FourDecimals)), 1234567.8);
}

} // namespace
} // namespace zelora
