#include "quote/display_rules.h"
#include "quote/indicator.h"
#include "quote/quote_board.h"
#include "quote/status_texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelora {
namespace {

const NumberFormat kDisplay = makeDisplayFormat({});

struct IndicatorCase
{
    double change;
    const char *changeText;
    TextSlot expected;
};

TEST(Indicator, ShowsRiseFallOrNoChange)
{
    const IndicatorCase cases[] = {
        {0.25, "0.25", {"▲", 0xFF00FF00, "Yükseliyor (+0.25)"}},
        {1e-9, "1e-9", {"▲", 0xFF00FF00, "Yükseliyor (+1e-9)"}},
        {-0.31, "-0.31", {"▼", 0xFFFF0000, "Düşüyor (-0.31)"}},
        {-2, " -2", {"▼", 0xFFFF0000, "Düşüyor ( -2)"}},
        {0, "0", {"=", 0xFFFFFF00, "Değişiklik Yok"}},
        {-0.0, "-0.0", {"=", 0xFFFFFF00, "Değişiklik Yok"}},
        {std::nan(""), "nan", {"=", 0xFFFFFF00, "Değişiklik Yok"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changeText);
        TextSlot slot {"old", 0x12345678, "old hint"};
        writeIndicator(slot, c.change, c.changeText);
        EXPECT_EQ(slot, c.expected);
    }
}

// The fresh board is written out once, in the printout test. What must hold of it besides: it is
// what a record of zero with no change writes, except that gold starts with the currencies' four
// decimals, and the status line says a connection is being made.
TEST(QuoteBoard, StartsAsAZeroRecordWouldWriteIt)
{
    const QuoteBoard fresh;
    for (int rowIndex = 0; rowIndex < kRowCount; ++rowIndex) {
        SCOPED_TRACE(rowIndex);
        QuoteBoard written = fresh;
        applyQuoteRecord(written, rowIndex, {0, 0, 0, "0"}, kDisplay);
        const BoardRow row = boardRow(rowIndex);
        if (rowIndex == 2) {
            EXPECT_EQ(written.slot(row.buy).text, "0,00");
            written.slot(row.buy).text = written.slot(row.sell).text = "0,0000";
        }
        EXPECT_EQ(written, fresh);
    }
    EXPECT_EQ(fresh.slot(BoardSlot::StatusText),
              (TextSlot {std::string(kStatusConnecting), 0xFFEEEEEE, ""}));
}

TEST(ApplyQuoteRecord, WritesOnlyTheRecordsRow)
{
    QuoteBoard board;
    applyQuoteRecord(board, 2, {145.5, 0, -0.31, "-0.31"}, kDisplay);
    applyQuoteRecord(board, 1, {3.5, 1234567.891, 0.25, "0.25"}, kDisplay);

    QuoteBoard expected;
    expected.slot(BoardSlot::GoldBuyText).text = "145,50";
    expected.slot(BoardSlot::GoldSellText).text = "0,00";
    expected.slot(BoardSlot::GoldSymbolText) = {"▼", 0xFFFF0000, "Düşüyor (-0.31)"};
    expected.slot(BoardSlot::UsdBuyText).text = "3,5000";
    expected.slot(BoardSlot::UsdSellText).text = "1.234.567,8910";
    expected.slot(BoardSlot::UsdSymbolText) = {"▲", 0xFF00FF00, "Yükseliyor (+0.25)"};
    EXPECT_EQ(board, expected);

    // A later record of the same instrument replaces the whole row.
    applyQuoteRecord(board, 2, {1, 2, 0, "0"}, kDisplay);
    expected.slot(BoardSlot::GoldBuyText).text = "1,00";
    expected.slot(BoardSlot::GoldSellText).text = "2,00";
    expected.slot(BoardSlot::GoldSymbolText) = {"=", 0xFFFFFF00, "Değişiklik Yok"};
    EXPECT_EQ(board, expected);
}

} // namespace
} // namespace zelora
