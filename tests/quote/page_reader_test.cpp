/*
 * Tests ProcessQuotePage, which finds the quote array after kQuoteArrayMarker in an HTML page,
 * reads its records into a QuoteBoard and returns a PageOutcome. Boards are compared through
 * printBoard, one row per slot with tab-separated text, colour and hint. Fixture pages come from
 * ZELORA_FIXTURES, and script pages are built with quotePageWithScript. A readable page stamps
 * "Son Güncelleme" and the time into the status. An unreadable one sets only the status text and
 * leaves the other rows as they were. The lower-level cutQuoteArray and readQuoteArray are also
 * checked on prefixes, huge pages and hostile input.
 */
#include "quote/board_printout.h"
#include "quote/board_update.h"
#include "quote/json_document.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"
#include "tools/quote_page_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zelora {
namespace {

// The factories fix the separators, so displayed prices use a decimal comma, as in the rows'
// "3,5120".
const QuoteFormats kFormats {makeDisplayFormat({}), makeParseFormat({})};
// kTime is passed to every page and appears in the updated status row that expectBoardOf searches
// for.
constexpr std::string_view kTime = "14:05";

std::string readFixture(const std::string &name)
{
    // Binary mode keeps every byte of the fixture unchanged, including those of odd_bytes.
    std::ifstream file(std::string(ZELORA_FIXTURES) + "/pages/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

QuoteBoard boardAfter(std::string_view page, PageOutcome *outcome = nullptr)
{
    QuoteBoard board;
    const PageOutcome result = ProcessQuotePage(page, board, kFormats, kTime);
    if (outcome)
        *outcome = result;
    return board;
}

// What a fresh board becomes after an unreadable page: only the status text changes.
QuoteBoard unreadBoard()
{
    QuoteBoard board;
    board.slot(BoardSlot::StatusText).text = kStatusPageUnreadable;
    return board;
}

void expectBoardOf(std::string_view page, const std::string &expected)
{
    PageOutcome outcome {};
    const QuoteBoard board = boardAfter(page, &outcome);
    EXPECT_EQ(printBoard(board), expected);
    // The expected outcome is read from the expected printout itself, so each .board file also
    // decides between Updated with exit status 0 and Unreadable with 2.
    const bool updated = expected.find("StatusText\tSon Güncelleme 14:05\n") != std::string::npos;
    EXPECT_EQ(outcome, updated ? PageOutcome::Updated : PageOutcome::Unreadable);
    EXPECT_EQ(exitStatusFor(board), updated ? 0 : 2);
}

// Each page of tests/fixtures/pages shows something of its own (its last bytes, odd bytes, a whole
// array worth reading) and comes with the board it must give, as printed.
TEST(ProcessQuotePage, GivesTheBoardOfEachFixturePage)
{
    const char *pages[] = {
        "nothing_after_marker", "lenient_forms", "picks_and_skips", "odd_bytes",
        "end_mark_at_page_end",
    };
    // Copying each name into a std::string lets the suffixes be appended below.
    for (const std::string name : pages) {
        SCOPED_TRACE(name);
        expectBoardOf(readFixture(name + ".html"), readFixture(name + ".board"));
    }
}

// The unreadable status text really ends in a space; the rows have no text after the slot's text,
// so they match by line.
const std::string kUnread = "StatusText\tHata Oluştu ";
const std::string kUpdated = "StatusText\tSon Güncelleme 14:05";

// Pages that are the site's ordinary page but for their quote script, with the printed rows in
// which their board differs from a fresh one.
struct ScriptPage
{
    const char *name;
    std::string script;
    std::vector<std::string> rows;
};

// no_marker differs from the real marker by a missing space and by letter case. no_end_mark splits
// "]" and ";" across a line. end_mark_in_string is cut at the first "];" even though it lies
// inside a string, so the array is cut short. too_deep nests x one level deeper than deep_enough.
const std::vector<ScriptPage> kScriptPages = {
    {"usdtry_strings",
     R"(var $altinData = [{"sembolkisa":"USDTRY","alis":"3.5120","satis":"3.5190","yuzdedegisim":"0.25"}];)",
     {"UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış", "UsdSellText\t3,5190\t#FFFFFFFF\tDolar Satış",
      "UsdSymbolText\t▲\t#FF00FF00\tYükseliyor (+0.25)", kUpdated}},
    {"usdtry_numbers",
     R"(var $altinData = [{"sembolkisa":"USDTRY","alis":3.512,"satis":3.5190,"yuzdedegisim":1.50}];)",
     {"UsdBuyText\t3,5120\t#FFEEEEEE\tDolar Alış", "UsdSellText\t3,5190\t#FFFFFFFF\tDolar Satış",
      "UsdSymbolText\t▲\t#FF00FF00\tYükseliyor (+1.5)", kUpdated}},
    {"empty_array", "var $altinData = [];", {kUpdated}},
    {"deep_enough",
     R"(var $altinData = [{"sembolkisa":"USDTRY","alis":"1","x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}];)",
     {"UsdBuyText\t1,0000\t#FFEEEEEE\tDolar Alış", kUpdated}},
    {"no_marker",
     "var $altinData= "
     R"([{"sembolkisa":"USDTRY","alis":"1","satis":"1","yuzdedegisim":"1"}];)"
     "\nvar $AltinData = [];",
     {kUnread}},
    {"no_end_mark",
     R"(var $altinData = [{"sembolkisa":"USDTRY","alis":"1","satis":"1","yuzdedegisim":"1"}])"
     "\n;",
     {kUnread}},
    {"missing_comma", R"(var $altinData = [{"sembolkisa":"USDTRY" "alis":"1"}];)", {kUnread}},
    {"not_an_array", R"(var $altinData = "quotes"; var list = [1];)", {kUnread}},
    {"end_mark_in_string",
     R"(var $altinData = [{"sembolkisa":"USDTRY","note":"a];b","alis":"1"}];)",
     {kUnread}},
    {"too_deep",
     R"(var $altinData = [{"sembolkisa":"USDTRY","alis":"1","x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}];)",
     {kUnread}},
};

// A missing name records a failure and gives an empty page, which then reads as unreadable.
std::string scriptPage(std::string_view name)
{
    for (const ScriptPage &page : kScriptPages) {
        if (page.name == name)
            return quotePageWithScript(page.script);
    }
    ADD_FAILURE() << "no script page " << name;
    return {};
}

// The printout of a fresh board with the given rows (each names its slot first) put in.
std::string freshBoardWith(const std::vector<std::string> &rows)
{
    std::string printout = printBoard(QuoteBoard {});
    for (const std::string &row : rows) {
        // The slot name with its tab, so "UsdBuyText\t" cannot match a longer slot name that
        // merely starts with it.
        const std::string slot = row.substr(0, row.find('\t') + 1);
        const std::size_t at = printout.find(slot);
        // A match must start a line, so a slot name appearing inside another row's text or as the
        // tail of another name is skipped.
        if (at == std::string::npos || (at != 0 && printout[at - 1] != '\n')) {
            ADD_FAILURE() << "no row " << slot;
            continue;
        }
        // Replaces the row up to, but not including, its newline.
        printout.replace(at, printout.find('\n', at) - at, row);
    }
    return printout;
}

TEST(ProcessQuotePage, GivesTheBoardOfEachQuoteScript)
{
    for (const ScriptPage &page : kScriptPages) {
        SCOPED_TRACE(page.name);
        expectBoardOf(quotePageWithScript(page.script), freshBoardWith(page.rows));
    }
}

// The three pages must run in this order on one board: each step checks what the previous ones
// left, first that an unreadable page changes only the status, then that a partial update keeps
// the EUR and gold rows.
TEST(ProcessQuotePage, RowsWithoutANewRecordKeepTheirTexts)
{
    QuoteBoard board;
    ProcessQuotePage(readFixture("lenient_forms.html"), board, kFormats, "09:07");
    const QuoteBoard afterFirst = board;

    ProcessQuotePage(scriptPage("no_marker"), board, kFormats, "09:08");
    QuoteBoard expected = afterFirst;
    expected.slot(BoardSlot::StatusText).text = "Hata Oluştu ";
    EXPECT_EQ(board, expected);

    ProcessQuotePage(scriptPage("usdtry_strings"), board, kFormats, "09:09");
    EXPECT_EQ(board.slot(BoardSlot::EurBuyText), afterFirst.slot(BoardSlot::EurBuyText));
    EXPECT_EQ(board.slot(BoardSlot::GoldSymbolText), afterFirst.slot(BoardSlot::GoldSymbolText));
    EXPECT_EQ(board.slot(BoardSlot::UsdSymbolText).hint, "Yükseliyor (+0.25)");
    EXPECT_EQ(board.slot(BoardSlot::StatusText).text, "Son Güncelleme 09:09");
}

TEST(CutQuoteArray, KeepsTheArrayAndOneCharacterAfterTheEndMark)
{
    const struct
    {
        std::string_view body;
        std::optional<std::string_view> cut;
    } cases[] = {
        {"var $altinData = [1];x", "[1];x"},
        {"var $altinData =  \t[1];\n", "[1];"},
        {"var $altinData =\t[1];", std::nullopt},
        {"a var $altinData = [1]; var $altinData = [2];", "[1];"},
        {"var $altinData = [\"];\"]; ", "[\"];\""},
        {"var $altinData = ];", "];"},
        {"var $altinData = [1]", std::nullopt},
        {"var $altinData = ", std::nullopt},
        {"var $altinData =", std::nullopt},
        {"var $altinData = \x01\x02 \x7F", std::nullopt},
        {"var $ALTINDATA = [1];", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutQuoteArray(c.body), c.cut) << c.body;
}

// The array text of a page fixture, from "[" to its closing "]".
std::string arrayOf(const std::string &page)
{
    const auto cut = cutQuoteArray(page);
    EXPECT_TRUE(cut);
    // rfind drops the ";" and whatever character the cut kept after it.
    return std::string(cut->substr(0, cut->rfind(']') + 1));
}

TEST(ReadQuoteArray, EveryProperPrefixOfAnArrayIsUnreadable)
{
    for (const char *name : {"lenient_forms.html", "picks_and_skips.html", "odd_bytes.html"}) {
        SCOPED_TRACE(name);
        const std::string array = arrayOf(readFixture(name));
        // The whole array must read first, so the prefixes below are failing for being short and
        // not for some other reason.
        ASSERT_TRUE(readQuoteArray(array, kFormats.parse));
        for (std::size_t length = 0; length < array.size(); ++length) {
            const std::string_view prefix = std::string_view(array).substr(0, length);
            EXPECT_FALSE(readQuoteArray(prefix, kFormats.parse)) << prefix;
            EXPECT_FALSE(readJsonDocument(prefix)) << prefix;
        }
    }
}

TEST(ProcessQuotePage, EveryPrefixOfAPageEitherUpdatesFullyOrChangesOnlyTheStatus)
{
    const std::string page = readFixture("lenient_forms.html");
    const QuoteBoard full = boardAfter(page);
    const auto marker = page.find(kQuoteArrayMarker);
    // Example: if the "];" after the marker starts at offset 500, every prefix of 502 or more
    // characters holds the whole array and must update fully.
    const auto readableFrom = page.find("];", marker) + 2;
    for (std::size_t length = 0; length < page.size(); ++length) {
        SCOPED_TRACE(length);
        PageOutcome outcome {};
        const QuoteBoard board = boardAfter(std::string_view(page).substr(0, length), &outcome);
        if (length >= readableFrom) {
            EXPECT_EQ(outcome, PageOutcome::Updated);
            EXPECT_EQ(board, full);
        } else {
            EXPECT_EQ(outcome, PageOutcome::Unreadable);
            EXPECT_EQ(board, unreadBoard());
        }
    }
}

std::string record(std::string_view symbol, std::string_view buy)
{
    // Each record ends with ",\n" so records can be concatenated. The last one before "];"
    // therefore leaves a trailing comma, which the page reader must accept.
    return std::string("{\"sembolkisa\":\"") + std::string(symbol) + "\",\"alis\":\""
        + std::string(buy) + "\",\"satis\":\"1.5\",\"yuzdedegisim\":\"0.1\",\"ad\":\"Kur\"},\n";
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers look for memory faults, which a smaller page shows as well; they slow a pass ten
// times over.
constexpr std::size_t kHugePage = 16u << 20;
#else
// 100 MiB, that is 104857600 bytes.
constexpr std::size_t kHugePage = 100u << 20;
#endif

TEST(ProcessQuotePage, ReadsAHugeArray)
{
    std::string page = "<html><script>var $altinData = [";
    page.reserve(kHugePage + 1000);
    const std::string filler = record("XAUUSD", "1") + record("EURTRY", "2.5");
    // The filler is appended whole, so the page may end a little past kHugePage; the reserve
    // covers that and the closing text.
    while (page.size() < kHugePage)
        page += filler;
    page += record("EURTRY", "7.25") + "];</script></html>";

    const QuoteBoard board = boardAfter(page);
    // Only the last EURTRY record's 7.25 may reach the board, over every earlier 2.5.
    EXPECT_EQ(board.slot(BoardSlot::EurBuyText).text, "7,2500");
    EXPECT_EQ(board.slot(BoardSlot::StatusText).text, "Son Güncelleme 14:05");
}

TEST(ProcessQuotePage, BadInputEndsInTheUnreadableStatus)
{
    const std::string marker(kQuoteArrayMarker);
    const struct
    {
        const char *what;
        std::function<std::string()> page;
    } cases[] = {
        {"100 MB without the marker",
         [] {
             std::string page(kHugePage, 'v');
             return page += "var $altinData =[1];";
         }},
        {"100 000 nested brackets",
         [&] { return marker + std::string(100000, '[') + std::string(100000, ']') + ";"; }},
        {"100 000 opening brackets", [&] { return marker + std::string(100000, '[') + "];"; }},
        {"a string that never ends",
         [&] { return marker + "[{\"sembolkisa\":\"" + std::string(10u << 20, 'x') + "];x"; }},
        {"a comment that never ends",
         [&] { return marker + "[1, /* " + std::string(1u << 20, '*') + "];"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageOutcome outcome {};
        const QuoteBoard board = boardAfter(c.page(), &outcome);
        EXPECT_EQ(outcome, PageOutcome::Unreadable);
        EXPECT_EQ(board, unreadBoard());
    }
}

} // namespace
} // namespace zelora
