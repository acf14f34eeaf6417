#include "quote/decimal_text.h"
#include "quote/holdings.h"
#include "quote/instrument_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <variant>

namespace zelora {
namespace {

using Text = std::optional<std::string_view>;

// What a read gives, as text: the stored texts read back, or the refusal.
std::string outcome(const std::variant<Holding, HoldingRefusal> &read)
{
    if (const auto *refusal = std::get_if<HoldingRefusal>(&read)) {
        switch (*refusal) {
        case HoldingRefusal::Symbol:
            return "refused: symbol";
        case HoldingRefusal::Amount:
            return "refused: amount";
        case HoldingRefusal::Cost:
            return "refused: cost";
        }
    }
    const StoredHoldingTexts texts = storedHoldingTexts(std::get<Holding>(read));
    return texts.symbol + ' ' + texts.amount + (texts.cost ? " cost " + *texts.cost : "");
}

TEST(StoredHolding, ReadsOnlyUsableHoldingsAndSaysWhyNot)
{
    const struct
    {
        Text symbol;
        Text amount;
        Text cost;
        std::string expected;
    } cases[] = {
        {"GLDGR", "12.5", {}, "GLDGR 12.5"},
        {"CEYREKALTIN", "3", "9800", "CEYREKALTIN 3 cost 9800"},
        {"USDTRY", "1500", "32.50", "USDTRY 1500 cost 32.5"},
        {"AUDTRY", "100", {}, "AUDTRY 100"}, // a currency pair the names do not know
        {"XAGGR", "0012.50", {}, "XAGGR 12.5"}, // written back in its shortest form
        {"GLDGR", "0.0025", {}, "GLDGR 0.0025"},
        {"GLDGR", "100000000000000", {}, "GLDGR 100000000000000"}, // 15 digits
        {"GLDGR", "1000000000000000", {}, "refused: amount"}, // the whole part's zeros count
        {"GLDGR", "0.123456789012345", {}, "GLDGR 0.123456789012345"},
        {"GLDGR", "0.1234567890123456", {}, "refused: amount"},
        {"GLDGR", "12.50000000000000000000", {}, "GLDGR 12.5"}, // trailing zeros do not
        {"GLDGR", "0", {}, "refused: amount"},
        {"GLDGR", "0.000", {}, "refused: amount"},
        {"GLDGR", "-1", {}, "refused: amount"},
        {"GLDGR", "+1", {}, "refused: amount"},
        {"GLDGR", "12,5", {}, "refused: amount"},
        {"GLDGR", "1.500.000", {}, "refused: amount"},
        {"GLDGR", " 12", {}, "refused: amount"},
        {"GLDGR", "12.", {}, "refused: amount"},
        {"GLDGR", ".5", {}, "refused: amount"},
        {"GLDGR", "1e3", {}, "refused: amount"},
        {"GLDGR", "", {}, "refused: amount"},
        {"GLDGR", {}, {}, "refused: amount"},
        {{}, "1", {}, "refused: symbol"},
        {"", "1", {}, "refused: symbol"},
        {"XU100", "1", {}, "refused: symbol"}, // a row can show it, but it has no unit
        {"usdtry", "1", {}, "refused: symbol"},
        {"USDTRY ", "1", {}, "refused: symbol"},
        {"BRENT", "x", "y", "refused: symbol"}, // the first reason is the one given
        {"GLDGR", "1", "0", "refused: cost"},
        {"GLDGR", "1", "", "refused: cost"},
        {"GLDGR", "1", "2.950,50", "refused: cost"},
        {"GLDGR", "x", "0", "refused: amount"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.symbol.value_or("(none)")) + " "
                     + std::string(c.amount.value_or("(none)")) + " "
                     + std::string(c.cost.value_or("(none)")));
        EXPECT_EQ(outcome(readHolding(c.symbol, c.amount, c.cost)), c.expected);
    }
}

// The shortest text of a decimal: no zeros before the first whole digit or after the last fraction
// digit, no point without a fraction.
std::string canonical(const std::string &whole, const std::string &fraction)
{
    std::string w = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    std::string f = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    if (w.empty())
        w = "0";
    return f.empty() ? w : w + '.' + f;
}

TEST(StoredHolding, EveryStoredTextReadsBackExactly)
{
    // Every split of up to 15 random digits into whole and fraction, zeros mixed in on both sides:
    // what is written reads back to the same holding and is the shortest text of its value.
    std::mt19937 random(35);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int round = 0; round < 400; ++round) {
        std::string digits(1 + round % 15, '0');
        for (char &d : digits)
            d = static_cast<char>('0' + (digit(random) < 3 ? 0 : digit(random)));
        digits.front() = '7'; // above zero
        for (std::size_t point = 1; point <= digits.size(); ++point) {
            const std::string whole = digits.substr(0, point);
            const std::string fraction = digits.substr(point);
            const std::string stored = fraction.empty() ? whole : whole + '.' + fraction;
            SCOPED_TRACE(stored);
            const auto read = readHolding("GLDGR", stored, stored);
            ASSERT_TRUE(std::holds_alternative<Holding>(read));
            const StoredHoldingTexts texts = storedHoldingTexts(std::get<Holding>(read));
            EXPECT_EQ(texts.amount, canonical(whole, fraction));
            EXPECT_EQ(texts.cost, canonical(whole, fraction));
            EXPECT_EQ(readHolding(texts.symbol, texts.amount, texts.cost), read);
        }
    }
}

TEST(TypedDecimal, TakesTheTurkishFormAndThePointForm)
{
    const struct
    {
        std::string_view typed;
        std::optional<std::string> stored;
    } cases[] = {
        {"12,5", "12.5"},
        {"1.500", "1500"}, // points in groups of three are grouping
        {"12.500", "12500"},
        {"1.234.567,8", "1234567.8"},
        {"2.950,50", "2950.5"},
        {"2950,5", "2950.5"},
        {"2950.5", "2950.5"},
        {"1.50", "1.5"}, // not a group of three: the decimal point
        {"0,0025", "0.0025"},
        {" \t12,5 ", "12.5"},
        {"1.5.0", std::nullopt},
        {"1,5,0", std::nullopt},
        {"1.23,5", std::nullopt},
        {"12,", std::nullopt},
        {",5", std::nullopt},
        {"1 500", std::nullopt},
        {"-1", std::nullopt},
        {"0,0", std::nullopt},
        {"123.456.789.012.345,6", std::nullopt}, // sixteen digits
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto read = readTypedDecimal(c.typed);
        EXPECT_EQ(read ? std::optional(storedDecimalText(*read)) : std::nullopt, c.stored);
    }
}

Holding holding(std::string symbol, std::string_view amount, Text cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

TEST(HoldingSentence, CountsInTheInstrumentsUnit)
{
    const struct
    {
        Holding holding;
        std::string sentence;
    } cases[] = {
        {holding("GLDGR", "12.5"), "12,5 gram Altın"},
        {holding("GLDGRHAS", "10"), "10 gram Has Altın"},
        {holding("YIA22", "20.25"), "20,25 gram 22 Ayar Bilezik"},
        {holding("XAGGR", "1000"), "1.000 gram Gümüş"},
        {holding("CEYREKALTIN", "3"), "3 adet Çeyrek Altın"},
        {holding("CUMHURIYETALTINI", "2"), "2 adet Cumhuriyet Altını"},
        {holding("USDTRY", "1500"), "1.500 Dolar"},
        {holding("EURTRY", "1234567.25"), "1.234.567,25 Euro"},
        {holding("AUDTRY", "100"), "100 AUDTRY"},
        {holding("GLDGR", "0.0025"), "0,0025 gram Altın"},
        {holding("GLDGR", "12.5", "2950"), "12,5 gram Altın, maliyet 2.950,00 TL"},
        {holding("GLDGR", "1", "2950.125"), "1 gram Altın, maliyet 2.950,125 TL"},
        {holding("CEYREKALTIN", "3", "9800"), "3 adet Çeyrek Altın, maliyet 9.800,00 TL"},
        // A currency's cost is written as its prices are, with four decimals.
        {holding("USDTRY", "1500", "32.5"), "1.500 Dolar, maliyet 32,5000 TL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(holdingSentence(c.holding), c.sentence);
}

TEST(HoldingSentence, EveryKnownInstrumentHasAUnit)
{
    for (const KnownInstrument &known : knownInstruments()) {
        SCOPED_TRACE(known.symbol);
        EXPECT_TRUE(isHoldingSymbol(known.symbol));
    }
}

} // namespace
} // namespace zelora
