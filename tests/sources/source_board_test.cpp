/*
 * Tests applySourceAnswer. It writes an answer's prices into a ShownBoard's text slots with their
 * hints, formatted through the display format, and fills alert records for further picked symbols.
 * It also sets the status line and its hint. An unreadable answer returns false, keeps the prices
 * already shown and reports the failure in the status slot.
 */
#include "sources/istanbul_time.h"
#include "sources/source_board.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

// A display format built from empty options. Prices come out with a comma decimal and four places,
// so 46.49 becomes "46,4900".
const NumberFormat kDisplay = makeDisplayFormat({});

// Every record's own time is 16:10 in Istanbul, while the answer is read at 16:11:30. The status
// line shows the former, and the hint shows both.
SourceRecord record(const char *symbol, std::optional<double> buy, std::optional<double> sell)
{
    SourceRecord r;
    r.symbol = symbol;
    r.buy = buy;
    r.sell = sell;
    r.ownTime = istanbulTime(QDate(2026, 6, 19), QTime(16, 10));
    return r;
}

SourceAnswer readAnswer(std::vector<SourceRecord> records)
{
    SourceAnswer answer;
    answer.outcome = SourceOutcome::Read;
    answer.sourceName = "Altınkaynak";
    answer.records = std::move(records);
    answer.readAt = istanbulTime(QDate(2026, 6, 19), QTime(16, 11, 30));
    return answer;
}

// A price not given is "—" and never 0, for the board and for the alerts alike; a row the
// provider does not carry says so; the status line tells the prices' own time.
TEST(SourceBoard, PricesNotGivenAndRowsNotCarriedAreDashesWithTheirHints)
{
    ShownBoard shown;
    // Alert records are filled only for further picks that the answer carries, so XAGGR gets none.
    // A missing sell is marked as not read rather than stored as 0.
    FurtherPicks alerts {{"EURTRY", "XAGGR"}, {}};
    const SourceAnswer answer
        = readAnswer({record("USDTRY", 46.49, 46.65), record("EURTRY", 52.893, std::nullopt)});
    // The last text argument is remembered as the time of the prices shown. The failed call later
    // reports this earlier "16:11:30", not its own argument.
    ASSERT_TRUE(applySourceAnswer(shown, ProviderId::Altinkaynak, answer, istanbulZone(), kDisplay,
                                  "19.06.2026 16:11:30", &alerts));
    const QuoteBoard &board = shown.board;
    EXPECT_EQ(board.slot(BoardSlot::UsdBuyText).text, "46,4900");
    EXPECT_EQ(board.slot(BoardSlot::UsdSellText).hint, "Dolar Satış");
    EXPECT_EQ(board.slot(BoardSlot::EurBuyText).text, "52,8930");
    EXPECT_EQ(board.slot(BoardSlot::EurSellText).text, "—");
    EXPECT_EQ(board.slot(BoardSlot::EurSellText).hint, "Kaynak bu fiyatı vermiyor");
    // A symbol the answer lacks shows a dash, with a hint naming the provider that does not
    // publish it. A price the record lacks gets the generic hint instead.
    EXPECT_EQ(board.slot(BoardSlot::GoldBuyText).text, "—");
    EXPECT_EQ(board.slot(BoardSlot::GoldSellText).hint, "Altınkaynak bu fiyatı yayımlamıyor");
    EXPECT_EQ(board.slot(BoardSlot::StatusText).text, "Son Güncelleme 16:10");
    EXPECT_EQ(board.slot(BoardSlot::StatusText).hint,
              "Kaynak: Altınkaynak\nFiyatların zamanı: 19.06.2026 16:10\nOkunduğu an: 16:11");
    ASSERT_EQ(alerts.records.count("EURTRY"), 1u);
    EXPECT_TRUE(alerts.records.at("EURTRY").buyRead);
    EXPECT_FALSE(alerts.records.at("EURTRY").sellRead);
    EXPECT_EQ(alerts.records.count("XAGGR"), 0u);

    // A price given again gets the row's own hint back.
    ASSERT_TRUE(applySourceAnswer(shown, ProviderId::Altinkaynak,
                                  readAnswer({record("EURTRY", 52.9, 53.2)}), istanbulZone(),
                                  kDisplay, "19.06.2026 16:13:30", &alerts));
    EXPECT_EQ(shown.board.slot(BoardSlot::EurSellText).text, "53,2000");
    EXPECT_EQ(shown.board.slot(BoardSlot::EurSellText).hint, "Euro Satış");
}

TEST(SourceBoard, AnUnreadableAnswerKeepsThePricesAndNamesTheSource)
{
    ShownBoard shown;
    ASSERT_TRUE(applySourceAnswer(shown, ProviderId::Tcmb,
                                  readAnswer({record("USDTRY", 46.49, 46.65)}), istanbulZone(),
                                  kDisplay, "19.06.2026 16:11:30"));
    // The outcome is left at its default rather than set to Read, so the call returns false. The
    // USD prices from the first call must stay on the board.
    SourceAnswer unreadable;
    unreadable.sourceName = "TCMB";
    EXPECT_FALSE(applySourceAnswer(shown, ProviderId::Tcmb, unreadable, istanbulZone(), kDisplay,
                                   "19.06.2026 16:26:30"));
    EXPECT_EQ(shown.board.slot(BoardSlot::UsdBuyText).text, "46,4900");
    // The status text is expected with its trailing space exactly.
    EXPECT_EQ(shown.board.slot(BoardSlot::StatusText).text, "Hata Oluştu ");
    EXPECT_EQ(shown.board.slot(BoardSlot::StatusText).hint,
              "Kaynak okunamadı: TCMB\nFiyatlar: 19.06.2026 16:11:30");
}

} // namespace
} // namespace zelora
