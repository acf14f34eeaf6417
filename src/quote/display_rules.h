// Writing a picked quote record into its row of the board.
#pragma once

#include "quote/number_format.h"
#include "quote/quote_board.h"

namespace zelora {

// Buy text, sell text, then the indicator's text, colour and hint, in the pattern of the row's
// symbol; nothing else of the row changes.
void applyQuoteRecord(QuoteBoard &board, int row, const QuoteRecord &record,
                      const NumberFormat &displayFormat);

} // namespace zelora
