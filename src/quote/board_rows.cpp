/*
 * Decides which symbols may stand in a board row and shows a new row choice. rowSymbolsFrom starts
 * from the default symbols and replaces only the rows whose stored text passes isUsableRowSymbol.
 * offeredSymbols cuts the quote array out of a page body and keeps each usable "sembolkisa" text
 * once. It puts the known instruments first, in table order, then the rest. applyRowChoice sets
 * the rows on the board and, when a page was read before, applies that same body again, so the new
 * rows get prices without a request.
 */
#include "quote/board_rows.h"

#include "quote/clean_text.h"
#include "quote/instrument_names.h"
#include "quote/json_document.h"
#include "quote/member_text.h"
#include "quote/page_reader.h"

#include <algorithm>

namespace zelora {

namespace {

bool isContinuationByte(unsigned char c)
{
    // A UTF-8 continuation byte has the bit pattern 10xxxxxx; every other byte starts a character.
    return (c & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    // Counting only the bytes that start a character makes a two-byte letter count once; malformed
    // bytes are counted the same way and are left for isCleanText to reject.
    for (const char c : text)
        count += isContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

} // namespace

bool isUsableRowSymbol(std::string_view symbol)
{
    return !symbol.empty() && characterCount(symbol) <= kMaxRowSymbolCharacters
        && isCleanText(symbol);
}

RowSymbols rowSymbolsFrom(const std::array<std::optional<std::string>, kRowCount> &stored)
{
    RowSymbols rows = defaultRowSymbols();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A missing or unusable stored text leaves that row's default, so one bad settings entry
        // costs only its own row.
        if (stored[row] && isUsableRowSymbol(*stored[row]))
            rows[row] = *stored[row];
    }
    return rows;
}

namespace {

// Where a known instrument stands in the names table; the others after them all.
std::size_t knownRank(std::string_view symbol)
{
    const auto known = knownInstruments();
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i].symbol == symbol)
            return i;
    }
    // Every unknown symbol gets known.size(), one past any real index, so all unknown symbols rank
    // after the known ones and tie with each other.
    return known.size();
}

} // namespace

std::vector<std::string> offeredSymbols(std::string_view body)
{
    std::vector<std::string> symbols;
    const auto arrayText = cutQuoteArray(body);
    const auto document = arrayText ? readJsonDocument(*arrayText) : std::nullopt;
    if (!document || document->root().kind() != JsonKind::Array)
        return symbols;
    for (const JsonValue element : document->root()) {
        if (element.kind() != JsonKind::Object)
            continue;
        std::string symbol = memberText(element, "sembolkisa");
        if (isUsableRowSymbol(symbol))
            symbols.push_back(std::move(symbol));
    }
    // Sorting first makes the repetitions neighbours: n log n for any page, where looking each
    // symbol up among the earlier ones froze the settings window for minutes on a large page.
    std::sort(symbols.begin(), symbols.end());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    const std::size_t unknown = knownInstruments().size();
    // The stable partition moves known symbols in front and keeps the byte order of the unknown
    // ones; `others` marks the first unknown symbol. Example: sorted {"A","B","C"} where only "C"
    // and "B" are known, in that table order: the partition gives {"B","C","A"} and the rank sort
    // gives {"C","B","A"}.
    const auto others = std::stable_partition(symbols.begin(), symbols.end(), [unknown](const std::string &s) {
        return knownRank(s) < unknown;
    });
    std::sort(symbols.begin(), others, [](const std::string &a, const std::string &b) {
        return knownRank(a) < knownRank(b);
    });
    // The cut comes after ordering, so a page with more symbols than the limit keeps the known
    // instruments and drops unknown ones from the end.
    if (symbols.size() > kMaxOfferedSymbols)
        symbols.resize(kMaxOfferedSymbols);
    return symbols;
}

void applyRowChoice(ShownBoard &shown, const RowSymbols &rows, const QuoteFormats &formats)
{
    shown.board.setRowSymbols(rows);
    // Without an earlier page the slots keep whatever setRowSymbols left in them; the status slot
    // is not touched on either path.
    if (!shown.lastPage.empty())
        applyQuoteRows(shown.lastPage, shown.board, formats);
}

} // namespace zelora
