/*
 * Trims the history file in two passes over one descriptor. A first TrimPass only sums the bytes
 * of the lines that would stay and collects each symbol's newest kept quote. When nothing would be
 * dropped, the file fits within maxBytes and its end is not torn, the file is left untouched.
 * Otherwise rewrite() runs a fresh TrimPass, which makes the same decisions because its thinning
 * state starts empty too. It skips whole kept lines from the front until the size excess is
 * covered and commits the rest through QSaveFile.
 */
#include "history/history_trim.h"

#include "history/history_line.h"
#include "history/line_reader.h"

#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace zelora {
namespace {

// A missing and a damaged price both become nothing.
std::optional<double> priceOf(std::string_view text)
{
    double value = 0;
    return readHistoryPrice(text, value) == PriceText::Price ? std::optional(value) : std::nullopt;
}

// One pass over the records after the header, deciding line by line what stays. Both passes of a
// trim run the same decisions, so the second can cut by the sizes the first found.
class TrimPass
{
public:
    // Fixed at construction: quotes before m_tooOld go, and quotes before m_thinBefore are thinned
    // to one per m_step per symbol.
    TrimPass(std::int64_t nowUtc, const HistoryLimits &limits)
        : m_tooOld(nowUtc - limits.maxAgeSeconds)
        , m_thinBefore(nowUtc - limits.fullDetailSeconds)
        , m_step(limits.thinnedStepSeconds)
    { }

    // Calls keep(text) for every line that stays, without its line feed.
    template<class Keep> bool run(int fd, Keep &&keep, TrimResult &result)
    {
        // Each run starts from the file's start, whatever the descriptor's offset, so both passes
        // see the same lines.
        if (::lseek(fd, 0, SEEK_SET) != 0)
            return false;
        LineReader lines(fd, kMaxHistoryLine);
        lines.next(); // the header, checked by the caller
        std::vector<std::string> held; // damaged lines since the last quote: they go with it
        while (const auto line = lines.next()) {
            const auto fields = line->isTerminated && !line->isOverlong
                ? readHistoryLine(line->text)
                : std::nullopt;
            if (!fields) {
                ++result.damagedLines;
                // Overlong lines go outright, whatever the age of the quotes around them.
                if (line->isOverlong) {
                    ++result.droppedLines;
                    continue;
                }
                held.emplace_back(line->text);
                if (!line->isTerminated)
                    held.back() += kTornMark;
                continue;
            }
            // Damaged lines go with the quote after them when it is too old, and stay otherwise.
            if (fields->time.utcSeconds >= m_tooOld) {
                for (const auto &text : held)
                    keep(std::string_view(text));
            } else {
                result.droppedLines += held.size();
            }
            held.clear();
            // decide() runs before remember(), so a dropped quote, even a symbol's newest, never
            // becomes its latest.
            if (decide(*fields) == Decision::Drop) {
                ++result.droppedLines;
                continue;
            }
            keep(line->text);
            remember(*fields);
        }
        // Damaged lines after the last quote have no quote to decide them and always stay.
        for (const auto &text : held)
            keep(std::string_view(text));
        return !lines.failed();
    }

    // In symbol order, as the map holds them.
    std::vector<LatestQuote> latest() const
    {
        std::vector<LatestQuote> quotes;
        for (const auto &[symbol, quote] : m_latest)
            quotes.push_back(quote);
        return quotes;
    }

private:
    enum class Decision { Keep, Drop };

    Decision decide(const HistoryFields &fields)
    {
        const std::int64_t time = fields.time.utcSeconds;
        if (time < m_tooOld)
            return Decision::Drop;
        if (time >= m_thinBefore)
            return Decision::Keep;
        // Floor division, so negative times fall in the right bucket: with a step of 3600, time -1
        // gives bucket -1 rather than 0, and time 7300 gives bucket 2.
        const std::int64_t bucket = time / m_step - (time % m_step < 0);
        // Each symbol remembers only its last kept bucket: the first quote of a new bucket stays
        // and later ones in it go; a time that steps back into an earlier bucket counts as new.
        auto [at, isNew] = m_thinned.try_emplace(std::string(fields.symbol), bucket);
        if (!isNew && at->second == bucket)
            return Decision::Drop;
        at->second = bucket;
        return Decision::Keep;
    }

    void remember(const HistoryFields &fields)
    {
        // operator[] inserts an empty quote for a new symbol; its empty symbol marks it as not set
        // yet.
        LatestQuote &quote = m_latest[std::string(fields.symbol)];
        // An older time leaves the newer quote; an equal time lets the later line replace it.
        if (!quote.symbol.empty() && quote.utcSeconds > fields.time.utcSeconds)
            return;
        quote = {std::string(fields.symbol), fields.time.utcSeconds, priceOf(fields.buy),
                 priceOf(fields.sell)};
    }

    std::int64_t m_tooOld;
    std::int64_t m_thinBefore;
    std::int64_t m_step;
    std::map<std::string, std::int64_t> m_thinned;
    std::map<std::string, LatestQuote> m_latest;
};

// Writes the header and the kept lines after the first `skipBytes` of them, through a temporary
// file renamed over the old one: a failed write leaves the old file whole.
bool rewrite(int fd, const std::string &filePath, std::int64_t nowUtc, const HistoryLimits &limits,
             std::uint64_t skipBytes, TrimResult &result)
{
    QSaveFile file(QString::fromStdString(filePath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string block(kHistoryHeader);
    block += '\n';
    std::uint64_t skipped = 0;
    bool isWritten = true;
    // The second pass's counts go to a throwaway result, since the first pass already counted them
    // into result, which here only gains the lines skipped for size.
    TrimResult secondPass;
    const bool isRead = TrimPass(nowUtc, limits)
                            .run(
                                fd,
                                [&](std::string_view text) {
                                    // Whole lines are skipped until their bytes, line feeds
                                    // included, reach skipBytes, so the cut may overshoot by part
                                    // of one line.
                                    if (skipped < skipBytes) {
                                        skipped += text.size() + 1;
                                        ++result.droppedLines;
                                        return;
                                    }
                                    block.append(text);
                                    block += '\n';
                                    // Written in 64 KiB blocks; after the first short write
                                    // isWritten stays false and no further write is tried.
                                    if (block.size() >= (64 << 10)) {
                                        isWritten = isWritten
                                            && file.write(block.data(), qint64(block.size()))
                                                == qint64(block.size());
                                        block.clear();
                                    }
                                },
                                secondPass);
    isWritten = isWritten && file.write(block.data(), qint64(block.size())) == qint64(block.size());
    if (!isRead || !isWritten) {
        // Drops the temporary file, leaving the original as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A last line without its line feed: a write cut short by a crash.
bool endsTorn(int fd)
{
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    // An empty file, or a failed read of its last byte, counts as not torn.
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

TrimResult trimHistory(const std::string &filePath, std::int64_t nowUtc,
                       const HistoryLimits &limits)
{
    TrimResult result;
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.state = errno == ENOENT ? HistoryFileState::Missing : HistoryFileState::Unreadable;
        return result;
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer {fd};
    LineReader header(fd, kMaxHistoryLine);
    const auto first = header.next();
    // A file with no first line at all counts as missing.
    result.state = first ? classifyHistoryStart(first->text) : HistoryFileState::Missing;
    if (result.state != HistoryFileState::Ours)
        return result;

    std::uint64_t keptBytes = 0;
    TrimPass pass(nowUtc, limits);
    if (!pass.run(
            fd, [&](std::string_view text) { keptBytes += text.size() + 1; }, result)) {
        result.state = HistoryFileState::Unreadable;
        return result;
    }
    result.latest = pass.latest();
    // A torn end forces a rewrite even when nothing is dropped, so the torn line is written out
    // with kTornMark and a line feed.
    const bool isTorn = endsTorn(fd);
    const std::uint64_t headerBytes = kHistoryHeader.size() + 1;
    const bool isTooLarge = headerBytes + keptBytes > limits.maxBytes;
    if (result.droppedLines == 0 && !isTooLarge && !isTorn)
        return result;
    const std::uint64_t target
        = limits.trimmedBytes > headerBytes ? limits.trimmedBytes - headerBytes : 0;
    // The header counts against the target: with trimmedBytes of 6 MiB, a header of H bytes and 9
    // MiB of kept lines, target is 6 MiB - H and skipBytes is 3 MiB + H, leaving about 6 MiB in
    // all.
    const std::uint64_t skipBytes = isTooLarge && keptBytes > target ? keptBytes - target : 0;
    result.isRewritten = rewrite(fd, filePath, nowUtc, limits, skipBytes, result);
    result.writeFailed = !result.isRewritten;
    return result;
}

} // namespace zelora
