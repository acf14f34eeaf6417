/*
 * Tests the text dump of a QuoteBoard and the exit status derived from its status line. Each slot
 * prints as one tab-separated line of name, text, colour as eight hex digits after "#", and hint,
 * in slot order, with the status slot giving only name and text. Tabs, backslashes, newlines and
 * carriage returns inside fields are escaped as \t, \\, \n and \r. Per the cases below, the status
 * from updatedStatus maps to 0, the unreadable-page status to 2, and every other text to 1.
 */
#include "quote/board_printout.h"
#include "quote/status_texts.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

TEST(BoardPrintout, PrintsEverySlotInOrder)
{
    // A default board prints its initial texts: "0,0000" prices, "=" indicators and the connecting
    // status.
    const QuoteBoard board;
    EXPECT_EQ(printBoard(board),
              "EurBuyText\t0,0000\t#FFEEEEEE\tEuro Alış\n"
              "EurSellText\t0,0000\t#FFFFFFFF\tEuro Satış\n"
              "EurSymbolText\t=\t#FFFFFF00\tDeğişiklik Yok\n"
              "UsdBuyText\t0,0000\t#FFEEEEEE\tDolar Alış\n"
              "UsdSellText\t0,0000\t#FFFFFFFF\tDolar Satış\n"
              "UsdSymbolText\t=\t#FFFFFF00\tDeğişiklik Yok\n"
              "GoldBuyText\t0,0000\t#FFEEEEEE\tAltın Alış\n"
              "GoldSellText\t0,0000\t#FFFFFFFF\tAltın Satış\n"
              "GoldSymbolText\t=\t#FFFFFF00\tDeğişiklik Yok\n"
              "StatusText\tBağlantı kuruluyor...\n");
}

TEST(BoardPrintout, EscapesSeparatorsInEveryField)
{
    QuoteBoard board;
    board.slot(BoardSlot::EurSymbolText) = {"a\tb", 0x0A0B0C0D, "x\\y\nz\r"};
    board.slot(BoardSlot::StatusText).text = "s\t\\";
    const std::string printout = printBoard(board);
    EXPECT_NE(printout.find("EurSymbolText\ta\\tb\t#0A0B0C0D\tx\\\\y\\nz\\r\n"), std::string::npos)
        << printout;
    // The status slot is printed last, so its escaped line ends the printout.
    EXPECT_TRUE(printout.ends_with("StatusText\ts\\t\\\\\n")) << printout;
}

TEST(BoardPrintout, ExitStatusFollowsTheStatusLine)
{
    const struct
    {
        std::string status;
        int exitStatus;
    } cases[] = {
        {updatedStatus("14:05"), 0},
        {std::string(kStatusRequestFailed), 1},
        {std::string(kStatusPageUnreadable), 2},
        {std::string(kStatusConnecting), 1},
        {"Son Güncelleme", 1},
    };
    for (const auto &c : cases) {
        // A fresh board per case; a bare "Son Güncelleme" without a time still gives 1.
        QuoteBoard board;
        board.slot(BoardSlot::StatusText).text = c.status;
        EXPECT_EQ(exitStatusFor(board), c.exitStatus) << c.status;
    }
}

} // namespace
} // namespace zelora
