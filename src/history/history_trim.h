// Keeping the history file within its age and size: a rewrite through a temporary file, run on a
// worker thread while the caller holds the history lock.
#pragma once

#include "history/history_read.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelora {

struct HistoryLimits
{
    std::int64_t maxAgeSeconds = 400 * 86400;
    // Newer quotes keep every minute; older ones keep the first quote of each step per symbol, so
    // that 400 days of a few instruments stay within maxBytes.
    std::int64_t fullDetailSeconds = 8 * 86400;
    std::int64_t thinnedStepSeconds = 3600;
    std::uint64_t maxBytes = 8 << 20;
    // A trim for size leaves this much, so that the next one waits days rather than minutes.
    std::uint64_t trimmedBytes = 6 << 20;
};

// The newest quote of a symbol in the file, to skip a repeat of it after a restart.
struct LatestQuote
{
    std::string symbol;
    std::int64_t utcSeconds = 0;
    std::optional<double> buy;
    std::optional<double> sell;
};

struct TrimResult
{
    HistoryFileState state = HistoryFileState::Missing;
    bool isRewritten = false;
    bool writeFailed = false; // the old file stays as it was
    std::size_t droppedLines = 0;
    std::size_t damagedLines = 0; // kept as they are, unless older quotes around them go
    std::vector<LatestQuote> latest;
};

// Drops quotes older than the age limit (with the damaged lines among them), thins quotes older
// than the full-detail age, and then drops the oldest lines until the file is within maxBytes.
// Damaged lines among kept quotes stay byte for byte; overlong ones (more than a line can hold) go.
// A file that is not ours, or that needs no change, is not written.
TrimResult trimHistory(const std::string &filePath, std::int64_t nowUtc,
                       const HistoryLimits &limits);

} // namespace zelora
