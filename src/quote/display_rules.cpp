/*
 * Fills one board row from a picked record: the symbol the board holds for that row selects the
 * price pattern, which formats both prices, and the indicator slot is written from the record's
 * change.
 */
#include "quote/display_rules.h"

#include "quote/indicator.h"
#include "quote/instrument_names.h"

namespace zelora {

void applyQuoteRecord(QuoteBoard &board, int row, const QuoteRecord &record,
                      const NumberFormat &displayFormat)
{
    const BoardRow slots = boardRow(row);
    // `row` must be a valid index into the board's row symbols; it is cast and used without a
    // check.
    const PricePattern pattern = pricePattern(board.rowSymbols()[static_cast<std::size_t>(row)]);
    board.slot(slots.buy).text = formatPrice(record.buy, pattern, displayFormat);
    board.slot(slots.sell).text = formatPrice(record.sell, pattern, displayFormat);
    writeIndicator(board.slot(slots.indicator), record.change, record.changeText);
}

} // namespace zelora
