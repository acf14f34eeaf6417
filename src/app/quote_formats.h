// How the board writes numbers and the moment of an update, from the platform's defaults: shared by
// the window and the window-less command modes.
#pragma once

#include "quote/board_keeper.h"
#include "quote/page_reader.h"

#include <chrono>

namespace zelora {

// The display and the parse format: copies of the platform's number format with their two
// characters replaced.
QuoteFormats quoteFormatsFromPlatform();

// The moment in local time: the status line's hour and minute with the user's separator, and the
// hint's date and time to the second, whatever the locale.
UpdateTimes updateTimesFromPlatform(std::chrono::system_clock::time_point moment);

// Both of the above, for the board.
BoardWriting boardWritingFromPlatform();

} // namespace zelora
