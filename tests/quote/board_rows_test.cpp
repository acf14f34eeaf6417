#include "quote/board_rows.h"
#include "quote/instrument_names.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <set>
#include <string>
#include <vector>

namespace zelora {
namespace {

const QuoteFormats kFormats {makeDisplayFormat({}), makeParseFormat({})};

std::string record(std::string_view symbol, std::string_view buy, std::string_view sell,
                   std::string_view change)
{
    return "{\"sembolkisa\":\"" + std::string(symbol) + "\",\"alis\":\"" + std::string(buy)
        + "\",\"satis\":\"" + std::string(sell) + "\",\"yuzdedegisim\":\"" + std::string(change)
        + "\"},";
}

// A page whose records come in an order of their own: two records of the euro (the later one
// counts), a Tam coin over 40.000 TL, an instrument no name is known for, and the gram of gold.
const std::string kPage = "<script>var $altinData = [" + record("EURTRY", "50.1", "50.2", "0.1")
    + record("TAMALTIN", "41234.5", "42345.678", "-1.25")
    + record("XU100", "11046.123", "11050", "0") + record("EURTRY", "50.2", "50.3", "0.2")
    + record("AUDTRY", "28.42", "28.5", "0.5") + record("GLDGR", "5812.4", "5830.1", "0.3")
    + "];</script>";

struct RowsCase
{
    const char *what;
    RowSymbols rows;
    // Buy, sell, indicator and the buy hint of each row, row 1 first.
    std::array<std::array<const char *, 4>, kRowCount> shown;
};

TEST(ProcessQuotePage, ShowsTheRecordOfEachChosenRow)
{
    const RowsCase cases[] = {
        {"the default rows",
         defaultRowSymbols(),
         {{{"50,2000", "50,3000", "▲", "Euro Alış"},
           {"0,0000", "0,0000", "=", "Dolar Alış"},
           {"5.812,40", "5.830,10", "▲", "Altın Alış"}}}},
        {"rows in another order",
         {"GLDGR", "TAMALTIN", "EURTRY"},
         {{{"5.812,40", "5.830,10", "▲", "Altın Alış"},
           {"41.234,50", "42.345,68", "▼", "Tam Altın Alış"},
           {"50,2000", "50,3000", "▲", "Euro Alış"}}}},
        {"the same symbol twice, and a symbol the page lacks",
         {"TAMALTIN", "CEYREKALTIN", "TAMALTIN"},
         {{{"41.234,50", "42.345,68", "▼", "Tam Altın Alış"},
           {"0,0000", "0,0000", "=", "Çeyrek Altın Alış"},
           {"41.234,50", "42.345,68", "▼", "Tam Altın Alış"}}}},
        {"unknown symbols: a currency pair, and any other instrument",
         {"AUDTRY", "XU100", "XYZ"},
         {{{"28,4200", "28,5000", "▲", "AUDTRY Alış"},
           {"11.046,12", "11.050,00", "=", "XU100 Alış"},
           {"0,0000", "0,0000", "=", "XYZ Alış"}}}},
    };
    for (const RowsCase &c : cases) {
        SCOPED_TRACE(c.what);
        QuoteBoard board(c.rows);
        ASSERT_EQ(ProcessQuotePage(kPage, board, kFormats, "09:07"), PageOutcome::Updated);
        EXPECT_EQ(board.slot(BoardSlot::StatusText).text, updatedStatus("09:07"));
        for (int row = 0; row < kRowCount; ++row) {
            SCOPED_TRACE(row + 1);
            const BoardRow slots = boardRow(row);
            const auto &expected = c.shown[size_t(row)];
            EXPECT_EQ(board.slot(slots.buy).text, expected[0]);
            EXPECT_EQ(board.slot(slots.sell).text, expected[1]);
            EXPECT_EQ(board.slot(slots.indicator).text, expected[2]);
            EXPECT_EQ(board.slot(slots.buy).hint, expected[3]);
        }
    }
}

// A row whose symbol the page lacks keeps what it showed, and the page still counts as read.
TEST(ProcessQuotePage, KeepsARowThePageLacksAsItWas)
{
    QuoteBoard board({"EURTRY", "GBPTRY", "GLDGR"});
    ProcessQuotePage("var $altinData = [" + record("GBPTRY", "57.15", "57.3", "-0.2") + "];", board,
                     kFormats, "09:07");
    const QuoteBoard before = board;
    EXPECT_EQ(ProcessQuotePage(kPage, board, kFormats, "09:08"), PageOutcome::Updated);
    EXPECT_EQ(board.slot(BoardSlot::UsdBuyText), before.slot(BoardSlot::UsdBuyText));
    EXPECT_EQ(board.slot(BoardSlot::UsdBuyText).text, "57,1500");
    EXPECT_EQ(board.slot(BoardSlot::UsdSymbolText), before.slot(BoardSlot::UsdSymbolText));
    EXPECT_NE(board.slot(BoardSlot::EurBuyText), before.slot(BoardSlot::EurBuyText));
}

TEST(InstrumentNames, NameAndPatternOfEveryKnownSymbol)
{
    struct Known
    {
        const char *symbol;
        const char *name;
        PricePattern pattern;
    };
    const Known expected[] = {
        {"EURTRY", "Euro", PricePattern::FourDecimals},
        {"USDTRY", "Dolar", PricePattern::FourDecimals},
        {"GLDGR", "Altın", PricePattern::TwoDecimals},
        {"GBPTRY", "Sterlin", PricePattern::FourDecimals},
        {"CHFTRY", "İsviçre Frangı", PricePattern::FourDecimals},
        {"JPYTRY", "Japon Yeni", PricePattern::FourDecimals},
        {"SARTRY", "Suudi Riyali", PricePattern::FourDecimals},
        {"GLDGRHAS", "Has Altın", PricePattern::TwoDecimals},
        {"YIA22", "22 Ayar Bilezik", PricePattern::TwoDecimals},
        {"CEYREKALTIN", "Çeyrek Altın", PricePattern::TwoDecimals},
        {"YARIMALTIN", "Yarım Altın", PricePattern::TwoDecimals},
        {"TAMALTIN", "Tam Altın", PricePattern::TwoDecimals},
        {"CUMHURIYETALTINI", "Cumhuriyet Altını", PricePattern::TwoDecimals},
        {"ATAALTIN", "Ata Altın", PricePattern::TwoDecimals},
        {"RESATALTIN", "Reşat Altın", PricePattern::TwoDecimals},
        {"HAMITALTIN", "Hamit Altın", PricePattern::TwoDecimals},
        {"IKIBUCUKALTIN", "İkibuçuk Altın", PricePattern::TwoDecimals},
        {"BESLIALTIN", "Beşli Altın", PricePattern::TwoDecimals},
        {"GREMSEALTIN", "Gremse Altın", PricePattern::TwoDecimals},
        {"XAGGR", "Gümüş", PricePattern::TwoDecimals},
    };
    ASSERT_EQ(knownInstruments().size(), std::size(expected));
    for (const Known &known : expected) {
        SCOPED_TRACE(known.symbol);
        EXPECT_EQ(instrumentName(known.symbol), known.name);
        EXPECT_EQ(pricePattern(known.symbol), known.pattern);
        EXPECT_NE(instrumentPicture(known.symbol), InstrumentPicture::Unknown);
    }
    // Every kind of coin shares one picture, has and 22-carat gold another.
    std::set<InstrumentPicture> coins;
    for (const char *coin : {"CEYREKALTIN", "YARIMALTIN", "TAMALTIN", "ATAALTIN", "RESATALTIN"})
        coins.insert(instrumentPicture(coin));
    EXPECT_EQ(coins, std::set {InstrumentPicture::GoldCoin});
    EXPECT_EQ(instrumentPicture("YIA22"), instrumentPicture("GLDGRHAS"));
}

TEST(InstrumentNames, OtherSymbolsAreTheirOwnNameAndPatternGoesByTheirForm)
{
    const std::pair<const char *, PricePattern> cases[] = {
        {"AUDTRY", PricePattern::FourDecimals}, // six capitals ending in TRY
        {"XAUTRY", PricePattern::FourDecimals}, {"usdtry", PricePattern::TwoDecimals},
        {"USDTRY ", PricePattern::TwoDecimals}, {"TRYTRY1", PricePattern::TwoDecimals},
        {"ABTRY", PricePattern::TwoDecimals},   {"US1TRY", PricePattern::TwoDecimals},
        {"USDEUR", PricePattern::TwoDecimals},  {"XU100", PricePattern::TwoDecimals},
    };
    for (const auto &[symbol, pattern] : cases) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(instrumentName(symbol), symbol);
        EXPECT_EQ(pricePattern(symbol), pattern);
        EXPECT_EQ(instrumentPicture(symbol), InstrumentPicture::Unknown);
    }
}

// What a notification or a screen reader is given: the known name, or the symbol without what
// could change how it reads.
TEST(InstrumentNames, PlainNamesCarryNoMarkupControlsOrReorderingMarks)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"GLDGR", "Altın"},
        {"XU100", "XU100"},
        {"ÇAY&KAHVE", "ÇAYKAHVE"},
        {"<i>XU100</i>", "iXU100/i"},
        {"XU\u202E001\u202C", "XU001"}, // right-to-left override and its end
        {"A\u2066B\u2069\u200FC\u061C", "ABC"}, // isolates and marks
        {"A\u2028B\u2029C\uFEFF", "ABC"}, // line and paragraph separators, a no-break mark
        {"A\u0085B\x7F\tC", "ABC"}, // C1, DEL and C0 controls
        {"A\uFDD0B\uFFFEC\U0010FFFF", "ABC"}, // non-characters
        {"A\xC0\xAF"
         "B\xED\xA0\x80"
         "C\xF0\x9F",
         "ABC"}, // an overlong form, a surrogate, a cut
        {"\xF0\x9F\x98\x80 Hisse", "\xF0\x9F\x98\x80 Hisse"}, // other characters stay
    };
    for (const auto &[symbol, name] : cases) {
        SCOPED_TRACE(std::string(symbol));
        EXPECT_EQ(plainInstrumentName(symbol), name);
    }
}

TEST(BoardRows, StoredSymbolsThatCannotBeUsedKeepTheirRowsDefault)
{
    const std::string thirtyTwo(32, 'A');
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"TAMALTIN", true},
        {thirtyTwo, true},
        {thirtyTwo + "A", false},
        {std::string(16, '\0').replace(0, 15, 15, 'A'), false},
        {"GLD\tGR", false},
        {"GLDGR\n", false},
        {"GLD\x7FGR", false},
        {"GLD\xC2\x85GR", false}, // U+0085, a control character too
        {"", false},
        {"ÇEYREK", true},
        // 32 characters, 64 bytes: characters are counted, not bytes.
        {[] {
             std::string text;
             for (int i = 0; i < 32; ++i)
                 text += "Ç";
             return text;
         }(),
         true},
        {"usdtry", true}, // used as written: no record matches it
    };
    for (const auto &[stored, usable] : cases) {
        SCOPED_TRACE(testing::PrintToString(*stored));
        EXPECT_EQ(isUsableRowSymbol(*stored), usable);
        const RowSymbols rows = rowSymbolsFrom({std::nullopt, stored, std::nullopt});
        EXPECT_EQ(rows, (RowSymbols {"EURTRY", usable ? *stored : "USDTRY", "GLDGR"}));
    }
    EXPECT_EQ(rowSymbolsFrom({}), defaultRowSymbols());
}

// A new choice shows at once from the last page read, and the status line stays as it was.
TEST(BoardRows, ChosenRowsShowFromTheLastPageAtOnce)
{
    ShownBoard shown;
    applyRowChoice(shown, {"EURTRY", "TAMALTIN", "GLDGR"}, kFormats);
    EXPECT_EQ(shown.board, QuoteBoard({"EURTRY", "TAMALTIN", "GLDGR"}));
    EXPECT_EQ(shown.board.slot(BoardSlot::UsdSellText).hint, "Tam Altın Satış");

    ASSERT_EQ(ProcessQuotePage(kPage, shown.board, kFormats, "09:07"), PageOutcome::Updated);
    shown.lastPage = kPage;
    const TextSlot status = shown.board.slot(BoardSlot::StatusText);
    const TextSlot euro = shown.board.slot(BoardSlot::EurBuyText);

    applyRowChoice(shown, {"EURTRY", "GLDGR", "CEYREKALTIN"}, kFormats);
    EXPECT_EQ(shown.board.slot(BoardSlot::StatusText), status);
    EXPECT_EQ(shown.board.slot(BoardSlot::EurBuyText), euro);
    EXPECT_EQ(shown.board.slot(BoardSlot::UsdBuyText).text, "5.812,40");
    EXPECT_EQ(shown.board.slot(BoardSlot::UsdBuyText).hint, "Altın Alış");
    // The page has no Çeyrek: the row starts again from its initial texts under the new name.
    EXPECT_EQ(shown.board.slot(BoardSlot::GoldBuyText).text, "0,0000");
    EXPECT_EQ(shown.board.slot(BoardSlot::GoldSymbolText).text, "=");
    EXPECT_EQ(shown.board.slot(BoardSlot::GoldSellText).hint, "Çeyrek Altın Satış");
}

TEST(BoardRows, OfferTheUsableSymbolsOfAPageOnceEach)
{
    EXPECT_EQ(offeredSymbols(kPage),
              (std::vector<std::string> {"EURTRY", "GLDGR", "TAMALTIN", "AUDTRY", "XU100"}));
    const std::string odd = "var $altinData = [1, {\"alis\":2}, " + record("", "1", "1", "0")
        + record("A\\tB", "1", "1", "0") + record("GBPTRY", "1", "1", "0") + "];";
    EXPECT_EQ(offeredSymbols(odd), std::vector<std::string> {"GBPTRY"});
    EXPECT_TRUE(offeredSymbols("no quotes here").empty());
}

} // namespace
} // namespace zelora

namespace zelora {
namespace {

// A page the body limit allows can carry hundreds of thousands of instruments: the offer is built
// in n log n and stays short. The bound is generous (the whole test takes under 2 s here on a
// shared core, page building included); looking each symbol up among the earlier ones took minutes.
TEST(BoardRows, OfferOfAHugePageIsQuickSortedAndBounded)
{
    std::string page = "var $altinData = [";
    for (int i = 200000; i > 0; --i)
        page += record("S" + std::to_string(i % 150000), "1", "1", "0");
    page += record("USDTRY", "1", "1", "0") + record("EURTRY", "1", "1", "0") + "];";
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> offered = offeredSymbols(page);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_EQ(offered.size(), kMaxOfferedSymbols);
    EXPECT_EQ(offered[0], "EURTRY") << "the known instruments first, in the names table's order";
    EXPECT_EQ(offered[1], "USDTRY");
    EXPECT_TRUE(std::is_sorted(offered.begin() + 2, offered.end()));
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), offered.size());
}

} // namespace
} // namespace zelora
