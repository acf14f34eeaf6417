// Reading one instrument's prices over a time range from the history file; runs on any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

// One quote of a series; a side the page did not give is NaN.
struct HistoryPoint
{
    std::int64_t utcSeconds = 0;
    double buy = 0;
    double sell = 0;
};

enum class HistoryFileState {
    Missing, // no file yet: an empty history
    Ours,
    Foreign, // a file that does not start with our header: read nothing, write nothing
    Unreadable // could not be opened or read
};

struct HistoryRead
{
    HistoryFileState state = HistoryFileState::Missing;
    std::vector<HistoryPoint> points; // in time order
    // Lines skipped as damaged: unreadable, overlong, or a last line without its line feed. Only
    // lines of the asked symbol (or with no readable symbol) are checked.
    std::size_t damagedLines = 0;
};

// Takes the quotes of a scan a few hundred at a time, in the file's order.
class HistoryPointSink
{
public:
    virtual ~HistoryPointSink() = default;
    virtual void take(std::span<const HistoryPoint> points) = 0;
};

struct HistoryScan
{
    HistoryFileState state = HistoryFileState::Missing;
    std::size_t damagedLines = 0; // as in HistoryRead
    // False when a clock set back wrote an older time after a newer one: the sink saw the quotes
    // out of time order.
    bool isInTimeOrder = true;
};

// The quotes of `symbol` with fromUtc <= time < toUtc, given to `sink` as the one pass over the
// file meets them, without holding them: what a year's chart reads.
HistoryScan scanHistory(const std::string &filePath, std::string_view symbol, std::int64_t fromUtc,
                        std::int64_t toUtc, HistoryPointSink &sink);

// The quotes of `symbol` with fromUtc <= time < toUtc. Lines are appended in time order, but a
// clock set back writes older times later: the result is sorted all the same.
HistoryRead readHistory(const std::string &filePath, std::string_view symbol, std::int64_t fromUtc,
                        std::int64_t toUtc);

// The same for a span at the end of the file (the last day), reading only as much of the file's
// end as holds it: lines are appended in time order, so the first line before the span ends the
// read. Cheap enough for the window's thread.
HistoryRead readRecentHistory(const std::string &filePath, std::string_view symbol,
                              std::int64_t fromUtc, std::int64_t toUtc);

// The first line decides whose file it is.
HistoryFileState classifyHistoryStart(std::string_view firstLine);

} // namespace zelora
