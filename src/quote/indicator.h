// The change indicator of a board row: its glyph, colour and hint.
#pragma once

#include "quote/quote_board.h"

#include <string_view>

namespace zelora {

enum class Trend { Rising, Unchanged, Falling };

// Compared with 0.0 as a floating value: -0.0 (and NaN) count as unchanged.
Trend trendOf(double change);

// Sets text, colour and hint of an indicator slot; changeText goes into the hint as it stands.
void writeIndicator(TextSlot &indicator, double change, std::string_view changeText);

} // namespace zelora
