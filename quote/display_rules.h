// Writing a picked quote record into its row of the board.
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"

namespace zelora {

// "#,##0.00" for gold, "#,####0.0000" for the currencies.
PricePattern pricePattern(Instrument instrument);

// Buy text, sell text, then the indicator's text, colour and hint; nothing else of the row changes.
void applyQuoteRecord(QuoteBoard &board, const QuoteRecord &record,
                      const NumberFormat &displayFormat);

} // namespace zelora
