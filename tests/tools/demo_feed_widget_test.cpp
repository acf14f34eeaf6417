// The widget's own HTTP client and page reader against the demo feed program.
#include "fetch/http_client.h"
#include "quote/board_update.h"
#include "quote/page_reader.h"
#include "quote/quote_board.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <regex>

namespace zelora {
namespace {

// The percent change the page gives for a symbol, as written there (quoted or bare).
std::string changeTextOf(const std::string &page, const std::string &symbol)
{
    // The match starts at the symbol's "sembolkisa" and takes the first "yuzdedegisim" after it
    // without crossing a closing brace, so it stays inside one record; the optional quote accepts
    // both forms and is left out of the capture. For example
    // ..."sembolkisa":"USDTRY",...,"yuzdedegisim":"-0.12" gives "-0.12".
    const std::regex record("\"sembolkisa\":\"" + symbol
                            + "\"[^}]*\"yuzdedegisim\":\"?([-+0-9.eE]+)");
    std::smatch match;
    // Gives an empty string when no record matches, and the caller treats that as a failure.
    return std::regex_search(page, match, record) ? match[1].str() : std::string();
}

// The indicator's hint for a change text, by the display rules.
std::string hintFor(const std::string &change)
{
    // std::stod throws on text it cannot read, so only non-empty captures are passed in.
    const double value = std::stod(change);
    // A rise gets an explicit plus sign, so "0.45" gives "Yükseliyor (+0.45)". A fall already
    // carries its minus sign. Zero gives "Değişiklik Yok", and so does "-0", because -0.0 is not
    // below 0.
    if (value > 0)
        return "Yükseliyor (+" + change + ")";
    return value < 0 ? "Düşüyor (" + change + ")" : "Değişiklik Yok";
}

// Each test gets its own feed process on a free port, together with that feed's base URL.
class DemoFeedForTheWidget : public testing::Test
{
protected:
    void SetUp() override
    {
        m_feed.start(QStringLiteral(ZELORA_BINARY_DIR "/tools/zelora-demo-feed"), {"--port", "0"});
        ASSERT_TRUE(m_feed.waitForStarted(5000));
        const QRegularExpression listening(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"));
        QByteArray output;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                output += m_feed.readAllStandardOutput();
                // captured(0) is the whole URL including its trailing slash, and it stays empty
                // until the announcement has arrived, which is what ends the wait.
                m_host = listening.match(QString::fromUtf8(output)).captured(0);
                return !m_host.isEmpty();
            },
            5000));
        // After this, paths can be appended straight to m_host.
        m_host.chop(1); // the trailing "/"
    }

    void TearDown() override
    {
        // Runs even when a test has failed, so no feed process outlives its test.
        m_feed.kill();
        m_feed.waitForFinished(5000);
    }

    QProcess m_feed;
    QString m_host; // "http://127.0.0.1:PORT"
};

TEST_F(DemoFeedForTheWidget, QuotePageFillsAllThreeRowsOfTheBoard)
{
    HttpClient client;
    client.setSilenceLimit(std::chrono::milliseconds(5000));
    ASSERT_TRUE(client.request("GET", m_host + "/altin/?rand=1804289383"));
    ASSERT_EQ(client.statusCode(), 200);

    QuoteBoard board;
    // Both the display format and the parse format are built from an empty argument.
    const QuoteFormats formats {makeDisplayFormat({}), makeParseFormat({})};
    const std::string body = client.body().toStdString();
    // "09:07" is the time written into the status text, which the next line checks.
    ASSERT_EQ(ProcessQuotePage(body, board, formats, "09:07"), PageOutcome::Updated);
    EXPECT_EQ(board.slot(BoardSlot::StatusText).text, "Son Güncelleme 09:07");

    // Today's levels: a euro near 50 TL, a dollar near 43 TL, a gram of gold near 5.800 TL with its
    // grouping dot.
    const std::regex euro("(4[89]|5[0-2]),\\d{4}");
    const std::regex dollar("4[1-5],\\d{4}");
    const std::regex gold("[56]\\.\\d{3},\\d{2}");
    struct Row
    {
        const char *symbol;
        BoardSlot buy, sell, indicator;
        // Held by reference; the three regexes are declared outside the loop and outlive every
        // Row.
        const std::regex &price;
    };
    for (const Row &row : {Row {"EURTRY", BoardSlot::EurBuyText, BoardSlot::EurSellText,
                                BoardSlot::EurSymbolText, euro},
                           Row {"USDTRY", BoardSlot::UsdBuyText, BoardSlot::UsdSellText,
                                BoardSlot::UsdSymbolText, dollar},
                           Row {"GLDGR", BoardSlot::GoldBuyText, BoardSlot::GoldSellText,
                                BoardSlot::GoldSymbolText, gold}}) {
        SCOPED_TRACE(std::string(slotName(row.buy)));
        EXPECT_TRUE(std::regex_match(board.slot(row.buy).text, row.price))
            << board.slot(row.buy).text;
        EXPECT_TRUE(std::regex_match(board.slot(row.sell).text, row.price))
            << board.slot(row.sell).text;
        // Comparing the texts is the same as comparing the numbers here, because buy and sell both
        // match a pattern of fixed width, as in "49,1234" < "50,0001".
        EXPECT_LT(board.slot(row.buy).text, board.slot(row.sell).text);
        // The expected hint is built from the change read straight out of the served page, not
        // from the board.
        const std::string change = changeTextOf(body, row.symbol);
        ASSERT_FALSE(change.empty()) << "no change for " << row.symbol;
        EXPECT_EQ(board.slot(row.indicator).hint, hintFor(change));
    }
}

TEST_F(DemoFeedForTheWidget, CounterAndAboutPageAnswerTheWidgetsRequests)
{
    HttpClient counter;
    counter.setSilenceLimit(std::chrono::milliseconds(5000));
    // The Referer names the feed itself as the site, with the windows64 ref.
    counter.extraHeaders << "Referer: " + m_host + "/?ref=windows64";
    ASSERT_TRUE(counter.request("GET", m_host.mid(7) + "/swidget/zeloratakip.gif"));
    EXPECT_EQ(counter.statusCode(), 200);
    EXPECT_TRUE(counter.body().startsWith("GIF89a"));

    HttpClient site;
    site.setSilenceLimit(std::chrono::milliseconds(5000));
    ASSERT_TRUE(site.request("GET", m_host + "/?ref=zelora"));
    EXPECT_EQ(site.statusCode(), 200);
    EXPECT_TRUE(site.body().contains("NOT real"));
}

} // namespace
} // namespace zelora
