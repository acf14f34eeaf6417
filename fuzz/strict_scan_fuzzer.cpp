// Feeds arbitrary bytes to the strict quote array scan and to the full lenient reader: wherever the
// scan reads a text, the full reader reads it too, and the quick pass with its fallback gives the
// same board and status line, and the same read sides of each row, as the full reader alone.
#include "quote/display_rules.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"
#include "quote/strict_quote_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace zelora;

const QuoteFormats &formats()
{
    static const QuoteFormats kFormats {makeDisplayFormat({}), makeParseFormat({})};
    return kFormats;
}

QuoteBoard boardOf(const std::optional<QuoteSelection> &selection, const RowSymbols &rows)
{
    QuoteBoard board(rows);
    board.slot(BoardSlot::StatusText).text
        = selection ? "Son Güncelleme 12:34" : kStatusPageUnreadable;
    if (selection) {
        for (int row = 0; row < kRowCount; ++row) {
            if (const auto &record = (*selection)[static_cast<std::size_t>(row)])
                applyQuoteRecord(board, row, *record, formats().display);
        }
    }
    return board;
}

// The board does not show whether a price was read from the page; the alerts look at that.
bool sameReadSides(const std::optional<QuoteSelection> &a, const std::optional<QuoteSelection> &b)
{
    if (!a || !b)
        return !a == !b;
    for (std::size_t row = 0; row < a->size(); ++row) {
        const auto &x = (*a)[row];
        const auto &y = (*b)[row];
        if (!x != !y || (x && (x->buyRead != y->buyRead || x->sellRead != y->sellRead)))
            return false;
    }
    return true;
}

void compare(std::string_view arrayText, const RowSymbols &rows)
{
    const auto full = readLenientQuoteArray(arrayText, formats().parse, rows);
    if (scanStrictQuoteArray(arrayText, formats().parse, rows) && !full)
        std::abort();
    const auto quickOrFull = readQuoteArray(arrayText, formats().parse, rows);
    if (!(boardOf(quickOrFull, rows) == boardOf(full, rows)) || !sameReadSides(quickOrFull, full))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The default rows, and rows that also pick records without a symbol or with a short one.
    static const RowSymbols kOddRows {"", "1", "true"};
    for (const RowSymbols &rows : {defaultRowSymbols(), kOddRows}) {
        compare(bytes, rows);
        if (const auto cut = cutQuoteArray(bytes))
            compare(*cut, rows);
    }
    return 0;
}
