/*
 * Picks a trend from the sign of a price change and writes the matching symbol, colour and hint
 * into the indicator slot.
 */
#include "quote/indicator.h"

namespace zelora {

Trend trendOf(double change)
{
    if (change > 0.0)
        return Trend::Rising;
    if (change < 0.0)
        return Trend::Falling;
    // Zero falls through to here, and so does NaN, because both comparisons are false for it.
    return Trend::Unchanged;
}

void writeIndicator(TextSlot &indicator, double change, std::string_view changeText)
{
    switch (trendOf(change)) {
    case Trend::Rising:
        indicator.text = "▲";
        indicator.color = 0xFF00FF00;
        // A rise's hint puts a plus sign before changeText; a fall's hint uses changeText as
        // given.
        indicator.hint = "Yükseliyor (+";
        indicator.hint += changeText;
        indicator.hint += ')';
        return;
    case Trend::Falling:
        indicator.text = "▼";
        indicator.color = 0xFFFF0000;
        indicator.hint = "Düşüyor (";
        indicator.hint += changeText;
        indicator.hint += ')';
        return;
    case Trend::Unchanged:
        indicator.text = "=";
        indicator.color = 0xFFFFFF00;
        // The unchanged hint leaves changeText out.
        indicator.hint = "Değişiklik Yok";
        return;
    }
}

} // namespace zelora
