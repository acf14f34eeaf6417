// The status line's hint on the board: when the prices shown were read, and after a failed update
// what went wrong, while the status line itself keeps its texts.
#include "app/clock_text.h"
#include "tests/app/clocked_form.h"
#include "tests/support/fixtures.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

std::chrono::system_clock::time_point momentOf(const QDateTime &local)
{
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

std::string page(const char *name)
{
    return test::fixtureText(QStringLiteral("app/") + QLatin1String(name));
}

class StatusHint : public test::ClockedFormTest
{
protected:
    StatusHint() { now = momentOf(QDateTime({2026, 12, 14}, {9, 26, 3})); }

    const TextSlot &status() const { return form->board().slot(BoardSlot::StatusText); }
};

TEST_F(StatusHint, FailureBeforeAnyPricesSaysWhatWentWrongAndThatNoneWereRead)
{
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    struct Case
    {
        const char *name;
        test::Reply reply; // nothing: the site refuses the connection
        const char *status;
        std::string firstLine;
    };
    const Case cases[] = {
        {"404", {test::send(test::notFoundReply())}, "Hata Oluştu", "Sunucu 404 yanıtı verdi"},
        {"closed without a word", {test::send("")}, "Hata Oluştu", "Sunucu yanıt vermedi"},
        {"cut short",
         {test::send(ok + "Content-Length: 100\r\n\r\nvar")},
         "Hata Oluştu",
         "Sayfa okunamadı"},
        {"no status line",
         {test::send("<html>plain</html>\r\n")},
         "Hata Oluştu",
         "Sayfa okunamadı"},
        {"no quotes in the page",
         {test::send(test::okReply("<html></html>"))},
         "Hata Oluştu ",
         "Sayfa okunamadı"},
        {"refused", {}, "Hata Oluştu", "Sunucuya bağlanılamadı: " + quote.hostPort().toStdString()},
    };
    EXPECT_EQ(status().hint, "") << "no update yet, nothing to tell";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply.empty())
            quote.stopListening();
        ASSERT_NO_FATAL_FAILURE(update(c.reply));
        EXPECT_EQ(status().text, c.status);
        EXPECT_EQ(status().hint, c.firstLine + "\nFiyatlar: henüz okunmadı");
    }
}

TEST_F(StatusHint, TellsTheTimeOfTheLastUpdateAndKeepsItThroughFailures)
{
    ASSERT_NO_FATAL_FAILURE(update({test::send(test::okReply(page("three_quotes.html")))}));
    EXPECT_EQ(status().hint, "Son güncelleme: 14.12.2026 09:26:03");
    // One moment for both: the status line shows the same minute as the hint, in the user's way.
    EXPECT_EQ(QString::fromStdString(status().text),
              "Son Güncelleme " + statusTimeText(QTime(9, 26), QLocale::system()));

    // Later, the time of a failure differs from that of the prices: the hint names the prices'.
    now += std::chrono::seconds(61);
    ASSERT_NO_FATAL_FAILURE(update({test::send(test::notFoundReply())}));
    EXPECT_EQ(status().text, "Hata Oluştu");
    EXPECT_EQ(status().hint, "Sunucu 404 yanıtı verdi\nFiyatlar: 14.12.2026 09:26:03");
    EXPECT_EQ(form->board().slot(BoardSlot::UsdBuyText).text, "3,5120") << "prices kept";

    // The next prices bring their own time.
    ASSERT_NO_FATAL_FAILURE(update({test::send(test::okReply(page("three_quotes.html")))}));
    EXPECT_EQ(status().hint, "Son güncelleme: 14.12.2026 09:27:04");
}

} // namespace
