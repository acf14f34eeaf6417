#include "quote/alert_texts.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

TEST(AlertNotice, ShowsThePriceAsTheBoardDoesAndTheRule)
{
    const NumberFormat display = makeDisplayFormat({});
    struct Case
    {
        AlertRule rule;
        double price;
        const char *summary;
        const char *body;
        const char *line;
    };
    const Case cases[] = {
        // The page's number is rounded as the board rounds it; the line keeps its own decimals.
        {{"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5},
         2960.746,
         "Altın Satış 2.960,75",
         "en az 2.950,50 TL\n14:05",
         "Altın Satış 2.960,75 (en az 2.950,50 TL, 14:05)"},
        // A currency pair is written with four decimals, on the board and in the rule.
        {{"EURTRY", AlertSide::Buy, AlertDirection::AtMost, 50.3},
         50.25,
         "Euro Alış 50,2500",
         "en çok 50,3000 TL\n14:05",
         "Euro Alış 50,2500 (en çok 50,3000 TL, 14:05)"},
        // An instrument without a Turkish name is called by its symbol.
        {{"XU100", AlertSide::Sell, AlertDirection::AtLeast, 11000},
         1011046.125,
         "XU100 Satış 1.011.046,13",
         "en az 11.000,00 TL\n14:05",
         "XU100 Satış 1.011.046,13 (en az 11.000,00 TL, 14:05)"},
        // A symbol as typed: no markup and no right-to-left override reach a notification.
        {{"<b>XU\u202E100</b>", AlertSide::Sell, AlertDirection::AtLeast, 11000},
         12000,
         "bXU100/b Satış 12.000,00",
         "en az 11.000,00 TL\n14:05",
         "bXU100/b Satış 12.000,00 (en az 11.000,00 TL, 14:05)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary);
        const AlertNotice notice = alertNotice(c.rule, c.price, display, "14:05");
        EXPECT_EQ(notice.summary, c.summary);
        EXPECT_EQ(notice.body, c.body);
        EXPECT_EQ(notice.line, c.line);
    }
}

} // namespace
} // namespace zelora
