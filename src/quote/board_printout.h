// The board as text for the window-less command modes, and their exit status.
#pragma once

#include "quote/holdings_value.h"
#include "quote/quote_board.h"

#include <string>

namespace zelora {

// One line per quote slot, "NAME\tTEXT\t#AARRGGBB\tHINT", then "StatusText\tTEXT"; every line ends
// in "\n". In each field a backslash, tab, line feed and carriage return appear as \\, \t, \n, \r.
std::string printBoard(const QuoteBoard &board);

// "HoldingsText\tTEXT\tHINT\n", escaped as the board's lines are, to follow them; empty without
// holdings, so that a printout without them stays as it was.
std::string printHoldings(const HoldingsDisplay &display);

// 0 after an update, 1 when the request failed, 2 when the page could not be read; 1 for any
// other status.
int exitStatusFor(const QuoteBoard &board);

} // namespace zelora
