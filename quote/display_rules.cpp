/*
 * Finds a quote record's board row, writes its buy and sell prices with a pattern chosen by
 * instrument, then writes the change indicator.
 */
#include "quote/display_rules.h"

#include "quote/indicator.h"

namespace zelora {

PricePattern pricePattern(Instrument instrument)
{
    // Every instrument other than Gold gets the four-decimal pattern.
    return instrument == Instrument::Gold ? PricePattern::TwoDecimals : PricePattern::FourDecimals;
}

void applyQuoteRecord(QuoteBoard &board, const QuoteRecord &record,
                      const NumberFormat &displayFormat)
{
    const BoardRow row = boardRow(record.instrument);
    const PricePattern pattern = pricePattern(record.instrument);
    board.slot(row.buy).text = formatPrice(record.buy, pattern, displayFormat);
    board.slot(row.sell).text = formatPrice(record.sell, pattern, displayFormat);
    writeIndicator(board.slot(row.indicator), record.change, record.changeText);
}

} // namespace zelora
