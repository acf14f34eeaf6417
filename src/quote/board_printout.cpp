/*
 * Writes the board and the holdings as tab-separated lines, one line per slot, and maps the status
 * text to a process exit status. Every text field is escaped, so a tab or newline inside a field
 * never splits a line or a column.
 */
#include "quote/board_printout.h"

#include "quote/status_texts.h"

namespace zelora {

namespace {

void appendEscaped(std::string &out, std::string_view field)
{
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

std::string colorText(Argb color)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    // Gives eight hex digits, most significant first: 0xFF112233 gives "#FF112233".
    for (int shift = 28; shift >= 0; shift -= 4)
        out += kHex[(color >> shift) & 0xF];
    return out;
}

} // namespace

std::string printBoard(const QuoteBoard &board)
{
    std::string out;
    for (int i = 0; i < kBoardSlotCount; ++i) {
        const auto slot = static_cast<BoardSlot>(i);
        const TextSlot &text = board.slot(slot);
        appendEscaped(out, slotName(slot));
        out += '\t';
        appendEscaped(out, text.text);
        // The status slot's line has only the name and the text; every other slot adds its color
        // and hint.
        if (slot != BoardSlot::StatusText) {
            out += '\t';
            out += colorText(text.color);
            out += '\t';
            appendEscaped(out, text.hint);
        }
        out += '\n';
    }
    return out;
}

std::string printHoldings(const HoldingsDisplay &display)
{
    std::string out;
    // Without holdings text, nothing is written, not even an empty line.
    if (display.text.empty())
        return out;
    out = "HoldingsText\t";
    appendEscaped(out, display.text);
    out += '\t';
    appendEscaped(out, display.hint);
    out += '\n';
    return out;
}

int exitStatusFor(const QuoteBoard &board)
{
    const std::string &status = board.slot(BoardSlot::StatusText).text;
    // Returns 0 for an updated or bulletin status, 2 for an unreadable page, and 1 for any other
    // status.
    if (status.starts_with(kStatusUpdatedPrefix) || status.starts_with(kStatusBulletinPrefix))
        return 0;
    if (status == kStatusPageUnreadable)
        return 2;
    return 1;
}

} // namespace zelora
