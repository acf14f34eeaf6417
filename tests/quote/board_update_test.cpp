// The board after a quote request, from the request's result alone: which ends read the page, what
// the status line and its hint say for each, and that the prices and their time outlive failures.
#include "quote/board_update.h"

#include <gtest/gtest.h>

#include <string>

namespace zelora {
namespace {

const QuoteFormats kFormats {makeDisplayFormat({}), makeParseFormat({})};
const UpdateTimes kFirst {"09:26", "14.12.2026 09:26:03"};
const UpdateTimes kLater {"09:27", "14.12.2026 09:27:04"};
constexpr std::string_view kHost = "quotes.example:8080";
constexpr std::string_view kPage
    = R"(<script>var $altinData = [{"sembolkisa":"USDTRY","alis":"3.5120","satis":"3.5190",)"
      R"("yuzdedegisim":"-0.31"}];</script>)";

RequestResult answer(int status, std::string_view body = kPage)
{
    return {RequestEnd::Complete, status, TlsFailure::None, body, {}, {}};
}

RequestResult failed(RequestEnd end, TlsFailure tls = TlsFailure::None)
{
    return {end, 500, tls, {}, {}, {}};
}

const TextSlot &status(const ShownBoard &shown)
{
    return shown.board.slot(BoardSlot::StatusText);
}

TEST(BoardUpdate, EachEndOfTheRequestGivesItsStatusAndHint)
{
    struct Case
    {
        const char *name;
        RequestResult result;
        std::string status;
        std::string hintFirstLine;
    };
    const Case cases[] = {
        {"unreadable page", answer(200, "<html></html>"), "Hata Oluştu ", "Sayfa okunamadı"},
        {"404 with the page as its body", answer(404), "Hata Oluştu", "Sunucu 404 yanıtı verdi"},
        {"301", answer(301, ""), "Hata Oluştu", "Sunucu 301 yanıtı verdi"},
        {"no status line", answer(0, "plain text"), "Hata Oluştu", "Sayfa okunamadı"},
        {"cut short", failed(RequestEnd::CutShort), "Hata Oluştu", "Sayfa okunamadı"},
        {"silent", failed(RequestEnd::NoAnswer), "Hata Oluştu", "Sunucu yanıt vermedi"},
        {"too slow to be whole", failed(RequestEnd::Overdue), "Hata Oluştu",
         "Sunucu yanıtı zamanında tamamlamadı"},
        {"unreachable", failed(RequestEnd::Unreachable), "Hata Oluştu",
         "Sunucuya bağlanılamadı: quotes.example:8080"},
        {"cancelled", failed(RequestEnd::Cancelled), "Hata Oluştu",
         "Sunucuya bağlanılamadı: quotes.example:8080"},
        {"not secure", failed(RequestEnd::NotSecure, TlsFailure::Expired), "Hata Oluştu",
         "Güvenli bağlantı kurulamadı: sertifikanın süresi dolmuş"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShownBoard shown;
        EXPECT_FALSE(applyQuoteResult(shown, c.result, kHost, kFormats, kFirst));
        EXPECT_EQ(status(shown).text, c.status);
        EXPECT_EQ(status(shown).hint, c.hintFirstLine + "\nFiyatlar: henüz okunmadı");
        EXPECT_EQ(shown.pricesTime, "");
        EXPECT_EQ(shown.board.slot(BoardSlot::UsdBuyText), QuoteBoard().slot(BoardSlot::UsdBuyText))
            << "only a 200 answer is read as the page";
    }
}

TEST(BoardUpdate, PricesAndTheirTimeOutliveLaterFailures)
{
    ShownBoard shown;
    EXPECT_TRUE(applyQuoteResult(shown, answer(200), kHost, kFormats, kFirst));
    EXPECT_EQ(status(shown).text, "Son Güncelleme 09:26");
    EXPECT_EQ(status(shown).hint, "Son güncelleme: 14.12.2026 09:26:03");
    EXPECT_EQ(shown.board.slot(BoardSlot::UsdBuyText).text, "3,5120");
    const QuoteBoard updated = shown.board;

    // While the next request runs, the hint still tells the last outcome.
    applyConnecting(shown.board);
    EXPECT_EQ(status(shown).text, "Bağlantı kuruluyor...");
    EXPECT_EQ(status(shown).hint, "Son güncelleme: 14.12.2026 09:26:03");

    // A later failure names the prices' own time, not its own.
    EXPECT_FALSE(applyQuoteResult(shown, failed(RequestEnd::NoAnswer), kHost, kFormats, kLater));
    EXPECT_EQ(status(shown).text, "Hata Oluştu");
    EXPECT_EQ(status(shown).hint, "Sunucu yanıt vermedi\nFiyatlar: 14.12.2026 09:26:03");
    EXPECT_FALSE(applyQuoteResult(shown, answer(200, "no quotes"), kHost, kFormats, kLater));
    EXPECT_EQ(status(shown).text, "Hata Oluştu ");
    EXPECT_EQ(status(shown).hint, "Sayfa okunamadı\nFiyatlar: 14.12.2026 09:26:03");
    // Offline, nothing was asked: the failure says so, with the prices' age as every failure.
    applyOffline(shown);
    EXPECT_EQ(status(shown).text, "Hata Oluştu");
    EXPECT_EQ(status(shown).hint, "Ağ bağlantısı yok\nFiyatlar: 14.12.2026 09:26:03");
    // A server that asked to wait: when it is asked again, under the prices' age.
    applyQuoteResult(shown, answer(429, ""), kHost, kFormats, kLater, "10:27");
    EXPECT_EQ(status(shown).text, "Hata Oluştu");
    EXPECT_EQ(status(shown).hint,
              "Sunucu 429 yanıtı verdi\nFiyatlar: 14.12.2026 09:26:03\nSonraki deneme: 10:27");
    for (int i = 0; i < kBoardSlotCount; ++i) {
        if (BoardSlot(i) != BoardSlot::StatusText) {
            EXPECT_EQ(shown.board.slot(BoardSlot(i)), updated.slot(BoardSlot(i))) << i;
        }
    }

    // The next good page moves the prices' time on.
    applyQuoteResult(shown, answer(200), kHost, kFormats, kLater);
    EXPECT_EQ(status(shown).text, "Son Güncelleme 09:27");
    EXPECT_EQ(shown.pricesTime, "14.12.2026 09:27:04");
    EXPECT_EQ(status(shown).hint, "Son güncelleme: 14.12.2026 09:27:04");
}

// An alert no notification service took stays at the hint's end through every later hint, until
// the next such alert replaces it.
TEST(BoardUpdate, TheLastUndeliveredAlertEndsEveryHint)
{
    const std::string alert = "\nAlarm: Altın Satış 2.960,75 (en az 2.950,50 TL, 09:26)";
    ShownBoard shown;
    ASSERT_TRUE(applyQuoteResult(shown, answer(200), kHost, kFormats, kFirst));
    addUndeliveredAlert(shown, "Altın Satış 2.960,75 (en az 2.950,50 TL, 09:26)");
    EXPECT_EQ(status(shown).hint, "Son güncelleme: 14.12.2026 09:26:03" + alert);

    applyConnecting(shown.board);
    EXPECT_EQ(status(shown).hint, "Son güncelleme: 14.12.2026 09:26:03" + alert);
    applyQuoteResult(shown, failed(RequestEnd::NoAnswer), kHost, kFormats, kLater, "09:30");
    EXPECT_EQ(status(shown).hint,
              "Sunucu yanıt vermedi\nFiyatlar: 14.12.2026 09:26:03\nSonraki deneme: 09:30" + alert);
    applyOffline(shown);
    EXPECT_EQ(status(shown).hint, "Ağ bağlantısı yok\nFiyatlar: 14.12.2026 09:26:03" + alert);

    addUndeliveredAlert(shown, "Euro Alış 50,2500 (en çok 50,3000 TL, 09:27)");
    EXPECT_EQ(status(shown).hint,
              "Ağ bağlantısı yok\nFiyatlar: 14.12.2026 09:26:03\nAlarm: Euro "
              "Alış 50,2500 (en çok 50,3000 TL, 09:27)");
    ASSERT_TRUE(applyQuoteResult(shown, answer(200), kHost, kFormats, kLater));
    EXPECT_EQ(status(shown).hint,
              "Son güncelleme: 14.12.2026 09:27:04\nAlarm: Euro Alış 50,2500 "
              "(en çok 50,3000 TL, 09:27)");
}

} // namespace
} // namespace zelora
