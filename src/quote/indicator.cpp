/*
 * Turns a change into a trend sign, a color and a hint in a TextSlot, chosen by the sign of the
 * change.
 */
#include "quote/indicator.h"

namespace zelora {

namespace {

// "opening" + changeText + ")", in one allocation at most: rarely any once the slot has held a
// hint of that length.
void writeChangeHint(std::string &hint, std::string_view opening, std::string_view changeText)
{
    hint.clear();
    // Clearing keeps the string's capacity, so reserve rarely allocates. For example, "Düşüyor ("
    // and "-1,25" give "Düşüyor (-1,25)".
    hint.reserve(opening.size() + changeText.size() + 1);
    hint.append(opening).append(changeText).push_back(')');
}

} // namespace

Trend trendOf(double change)
{
    // NaN fails both comparisons and so counts as Unchanged.
    if (change > 0.0)
        return Trend::Rising;
    if (change < 0.0)
        return Trend::Falling;
    return Trend::Unchanged;
}

void writeIndicator(TextSlot &indicator, double change, std::string_view changeText)
{
    switch (trendOf(change)) {
    case Trend::Rising:
        indicator.text = "▲";
        indicator.color = 0xFF00FF00;
        writeChangeHint(indicator.hint, "Yükseliyor (+", changeText);
        return;
    case Trend::Falling:
        indicator.text = "▼";
        indicator.color = 0xFFFF0000;
        writeChangeHint(indicator.hint, "Düşüyor (", changeText);
        return;
    case Trend::Unchanged:
        indicator.text = "=";
        indicator.color = 0xFFFFFF00;
        // No change gets a fixed hint without the change text.
        indicator.hint = "Değişiklik Yok";
        return;
    }
}

} // namespace zelora
