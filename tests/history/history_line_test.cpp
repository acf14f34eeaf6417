/*
 * Tests the one-line history format: formatHistoryLine turns a time with its UTC offset and a
 * quote into a tab-separated line ending in a newline, readHistoryLine parses such a line without
 * its newline, and readHistoryPrice turns one price field into a double. The cases check that
 * time, offset and symbol survive a round trip, that prices read back bit for bit, and which
 * damaged or foreign lines are refused.
 */
#include "history/history_line.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

namespace zelora {
namespace {

// 2026-12-15T09:14:00+03:00
constexpr std::int64_t kMorning = 1797315240;

// One row of the table: the input time and quote and the exact expected line, where an empty line
// means the quote must produce no line at all.
struct FormatCase
{
    HistoryTime time;
    HistoryQuote quote;
    std::string_view line;
};

TEST(HistoryLine, WritesTheTimeWithItsOffsetAndThePricesAsRead)
{
    // Offsets 10800, 0 and -12600 print as +03:00, +00:00 and -03:30, so the same kMorning shows
    // 09:14, 06:14 and 02:44. The empty rows cover no price at all, non-finite prices, an empty
    // symbol, and a symbol holding a tab or newline that would split the line.
    const FormatCase cases[] = {
        {{kMorning, 10800},
         {"GLDGR", 5790.12, 5812.40},
         "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4\n"},
        {{kMorning, 0},
         {"USDTRY", 38.1234, 38.1975},
         "2026-12-15T06:14:00+00:00\tUSDTRY\t38.1234\t38.1975\n"},
        {{kMorning, -12600},
         {"EURTRY", 40.5, std::nullopt},
         "2026-12-15T02:44:00-03:30\tEURTRY\t40.5\t-\n"},
        {{kMorning + 59, 10800},
         {"CEYREKALTIN", std::nullopt, 123456.789},
         "2026-12-15T09:14:59+03:00\tCEYREKALTIN\t-\t123456.789\n"},
        // Midnight and a leap day, local and UTC on different days.
        {{1709154000, 10800}, {"X", 1, 2}, "2024-02-29T00:00:00+03:00\tX\t1\t2\n"},
        {{kMorning, 10800}, {"GLDGR", std::nullopt, std::nullopt}, ""},
        {{kMorning, 10800}, {"GLDGR", NAN, INFINITY}, ""},
        {{kMorning, 10800}, {"", 1, 2}, ""},
        {{kMorning, 10800}, {"GL\tDGR", 1, 2}, ""},
        {{kMorning, 10800}, {"GL\nDGR", 1, 2}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(formatHistoryLine(c.time, c.quote), c.line);
        if (c.line.empty())
            continue;
        // readHistoryLine takes a line without its terminator, so the last character, the newline
        // of every non-empty expected line, is cut off first.
        const auto fields = readHistoryLine(c.line.substr(0, c.line.size() - 1));
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->time.utcSeconds, c.time.utcSeconds);
        EXPECT_EQ(fields->time.offsetSeconds, c.time.offsetSeconds);
        EXPECT_EQ(fields->symbol, c.quote.symbol);
    }
}

TEST(HistoryLine, PricesReadBackAsTheSameDouble)
{
    // The quick decimal path must give what from_chars gives, bit for bit, or a chart's lowest
    // price would differ from the one the board showed.
    std::mt19937_64 random(7);
    // i % 4 cycles through cent prices below one million, four-decimal prices below one thousand,
    // uniform values below 1e7, and a 52-bit integer scaled by 2 to the power -60 to 59, which
    // gives long digit strings and wide exponents.
    for (int i = 0; i < 200000; ++i) {
        double price;
        switch (i % 4) {
        case 0:
            price = double(random() % 100000000) / 100; // two decimals
            break;
        case 1:
            price = double(random() % 10000000) / 10000; // four decimals
            break;
        case 2:
            price = std::uniform_real_distribution<double>(0, 1e7)(random);
            break;
        default:
            price = std::ldexp(double(random() % (1ull << 52)), int(random() % 120) - 60);
        }
        const std::string line = formatHistoryLine({kMorning, 0}, {"S", price, price});
        const auto fields = readHistoryLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(fields) << line;
        double back = 0;
        // Only the sell field is checked; buy was written with the same value.
        ASSERT_EQ(readHistoryPrice(fields->sell, back), PriceText::Price) << line;
        ASSERT_EQ(back, price) << line;
    }
}

TEST(HistoryLine, DamagedAndForeignLinesAreRejected)
{
    const std::string_view good = "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4";
    ASSERT_TRUE(readHistoryLine(good));
    // Each line breaks one rule: a missing or extra field, an empty symbol, both prices missing,
    // an empty, comma, padded, non-finite, hex, overflowing or malformed price, an impossible date
    // or time, a missing or one-digit offset, a space for T or tab, a trailing carriage return, or
    // the file header.
    const std::string_view damaged[] = {
        "",
        "2026-12-15T09:14:00+03:00",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4\t1",
        "2026-12-15T09:14:00+03:00\t\t5790.12\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t-\t-",
        "2026-12-15T09:14:00+03:00\tGLDGR\t\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790,12\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12 \t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\tinf\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\tnan\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t0x1p3\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t1e999\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t1..2\t5812.4",
        "2026-02-29T09:14:00+03:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T24:00:00+03:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:60:00+03:00\tGLDGR\t5790.12\t5812.4",
        "2026-13-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15 09:14:00+03:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:14:00+3:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:14:00\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:14\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:14:00+03:00 GLDGR 5790.12 5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4\r",
        "# Zelora price history 1: time\tsymbol\tbuy\tsell",
    };
    for (const auto line : damaged)
        EXPECT_FALSE(readHistoryLine(line)) << line;
    // Z as the offset, one missing side, exponent form and a 20-digit integer price on a real leap
    // day must all pass.
    const std::string_view accepted[] = {
        "2026-12-15T06:14:00Z\tGLDGR\t5790.12\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t-\t5812.4",
        "2026-12-15T09:14:00+03:00\tGLDGR\t5.79012e3\t5812.4",
        "2024-02-29T09:14:00+03:00\tGLDGR\t5790\t12345678901234567890",
    };
    for (const auto line : accepted)
        EXPECT_TRUE(readHistoryLine(line)) << line;
}

} // namespace
} // namespace zelora
