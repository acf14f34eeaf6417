// One line of the price history file: the time, symbol, buy and sell of a quote, written and read
// without Qt, fast enough to read a year of minutes in a blink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelora {

// The first line of every history file; a file that starts otherwise is not ours and is left alone.
inline constexpr std::string_view kHistoryHeader
    = "# Zelora price history 1: time\tsymbol\tbuy\tsell";
// Written in place of a side the page did not give.
inline constexpr std::string_view kMissingPrice = "-";
// Closes a torn last line (a write cut short by a crash) before anything is written after it. A
// torn line closed by a bare line feed could read as a quote with a price cut short; with this it
// always has a field too many or a price that is no number.
inline constexpr std::string_view kTornMark = "\t#torn";
// Longer lines are damaged: a reader never holds more than this of one line.
inline constexpr std::size_t kMaxHistoryLine = 512;

// A quote as the history keeps it: the prices as read, before any rounding for display.
struct HistoryQuote
{
    std::string symbol;
    std::optional<double> buy;
    std::optional<double> sell;
};

struct HistoryTime
{
    std::int64_t utcSeconds = 0; // since 1970-01-01T00:00:00Z
    std::int32_t offsetSeconds = 0; // the writer's offset from UTC at that moment
};

// "2026-12-15T09:14:00+03:00": the moment in the offset's local time.
std::string formatHistoryTime(HistoryTime time);
// The whole line with its line feed; empty for a quote without either side, or with a symbol that
// would break the line (empty, or holding a tab, a line feed or a carriage return).
std::string formatHistoryLine(HistoryTime time, const HistoryQuote &quote);

// A line's fields as they stand in the text.
struct HistoryFields
{
    HistoryTime time;
    std::string_view symbol;
    std::string_view buy;
    std::string_view sell;
};

// Splits a line (without its line feed) and reads its time; nothing for a damaged or foreign line.
// The prices are checked by readHistoryPrice, so that a reader after one symbol reads only its
// prices.
std::optional<HistoryFields> splitHistoryLine(std::string_view line);
// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM".
std::optional<HistoryTime> readHistoryTime(std::string_view text);

enum class PriceText { Missing, Price, Damaged };
// "-" is Missing; a finite plain decimal (with optional exponent) is a Price stored in value.
PriceText readHistoryPrice(std::string_view text, double &value);

// The whole line read and checked, prices included.
std::optional<HistoryFields> readHistoryLine(std::string_view line);

} // namespace zelora
