#include "history/history_read.h"

#include "history/history_line.h"
#include "history/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zelora {
namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

double priceOrNaN(std::string_view text, bool &damaged)
{
    double value = 0;
    switch (readHistoryPrice(text, value)) {
    case PriceText::Price:
        return value;
    case PriceText::Missing:
        return std::numeric_limits<double>::quiet_NaN();
    case PriceText::Damaged:
        break;
    }
    damaged = true;
    return 0;
}

// Consecutive lines nearly always share their date and offset: the seconds of that day's local
// midnight in UTC are kept, so that a line of the same day costs its clock digits only.
class TimeReader
{
public:
    std::optional<std::int64_t> utcSeconds(std::string_view text)
    {
        // "2026-12-15T09:14:00+03:00": date [0, 10), clock [11, 19), offset from 19.
        // Compares of a constant size: the compiler makes them a few loads, not calls.
        if (text.size() == 19 + m_offsetSize && std::memcmp(text.data(), m_date, 10) == 0
            && (m_offsetSize == 6 ? std::memcmp(text.data() + 19, m_offset, 6) == 0
                                  : std::memcmp(text.data() + 19, m_offset, 1) == 0)
            && text[10] == 'T' && text[13] == ':' && text[16] == ':') {
            const int hour = twoDigits(text, 11);
            const int minute = twoDigits(text, 14);
            const int second = twoDigits(text, 17);
            if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
                return m_midnightUtc + hour * 3600 + minute * 60 + second;
            return std::nullopt;
        }
        const auto time = readHistoryTime(text);
        if (!time)
            return std::nullopt;
        const std::string_view offset = text.substr(19);
        if (offset.size() <= sizeof m_offset) {
            std::copy_n(text.data(), 10, m_date);
            std::copy(offset.begin(), offset.end(), m_offset);
            m_offsetSize = offset.size();
            m_midnightUtc = time->utcSeconds
                - (twoDigits(text, 11) * 3600 + twoDigits(text, 14) * 60 + twoDigits(text, 17));
        }
        return time->utcSeconds;
    }

    // The time at `text` ("2026-12-15T09:14:00+03:00", 25 bytes readable) when it has the date
    // and offset of the line before; nothing otherwise, the line then goes by utcSeconds().
    std::optional<std::int64_t> sameDaySeconds(const char *text) const
    {
        if (m_offsetSize != 6 || std::memcmp(text, m_date, 10) != 0
            || std::memcmp(text + 19, m_offset, 6) != 0 || text[10] != 'T' || text[13] != ':'
            || text[16] != ':')
            return std::nullopt;
        const std::string_view clock(text, 19);
        const int hour = twoDigits(clock, 11);
        const int minute = twoDigits(clock, 14);
        const int second = twoDigits(clock, 17);
        if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
            return m_midnightUtc + hour * 3600 + minute * 60 + second;
        return std::nullopt;
    }

private:
    static int twoDigits(std::string_view text, std::size_t at)
    {
        const unsigned tens = static_cast<unsigned char>(text[at]) - '0';
        const unsigned ones = static_cast<unsigned char>(text[at + 1]) - '0';
        return tens > 9 || ones > 9 ? -1 : int(tens * 10 + ones);
    }

    char m_date[10] = {};
    char m_offset[6] = {};
    std::size_t m_offsetSize = sizeof m_offset + 1; // matches no text before the first line
    std::int64_t m_midnightUtc = 0;
};

struct LineTaker
{
    LineTaker(std::string_view symbolAsked, std::int64_t from, std::int64_t to,
              HistoryPointSink &into)
        : symbol(symbolAsked)
        , fromUtc(from)
        , toUtc(to)
        , sink(into)
    {
        if (symbol.size() < sizeof m_symbolWord) {
            // The symbol and its tab as one word, compared at once with a line's bytes.
            std::memcpy(&m_symbolWord, symbol.data(), symbol.size());
            reinterpret_cast<char *>(&m_symbolWord)[symbol.size()] = '\t';
            std::memset(&m_symbolMask, 0xFF, symbol.size() + 1);
        }
    }

    // Takes the line at `line` when it is a quote of the symbol in our writer's form with the date
    // of the line before, all read in one pass; its line feed then, else nothing (the line goes
    // by take()). `end` is followed by a line feed that ends no line.
    const char *takeWritten(const char *line, const char *end)
    {
        // Time, tab, symbol word: all read below at fixed places.
        constexpr std::ptrdiff_t kFixed = 26 + sizeof m_symbolWord;
        if (end - line < kFixed || line[25] != '\t' || m_symbolMask == 0)
            return nullptr;
        std::uint64_t word = 0;
        std::memcpy(&word, line + 26, sizeof word);
        if ((word & m_symbolMask) != m_symbolWord)
            return nullptr;
        const auto utc = times.sameDaySeconds(line);
        if (!utc)
            return nullptr;
        const char *at = line + 26 + symbol.size() + 1;
        HistoryPoint point {*utc, 0, 0};
        // The line feed after `end` stops both reads.
        if (!detail::scanDecimal(at, point.buy) || *at != '\t'
            || !detail::scanDecimal(++at, point.sell) || *at != '\n' || at == end)
            return nullptr;
        if (*utc >= fromUtc && *utc < toUtc)
            give(point);
        return at;
    }

    // Whether `rest` starts with the symbol and a tab.
    bool isOurSymbol(std::string_view rest) const
    {
        if (m_symbolMask != 0 && rest.size() >= sizeof m_symbolWord) {
            std::uint64_t word = 0;
            std::memcpy(&word, rest.data(), sizeof word);
            return (word & m_symbolMask) == m_symbolWord;
        }
        return rest.size() > symbol.size() && rest[symbol.size()] == '\t'
            && rest.substr(0, symbol.size()) == symbol;
    }

    std::string_view symbol;
    std::int64_t fromUtc;
    std::int64_t toUtc;
    HistoryPointSink &sink;
    HistoryScan scan {HistoryFileState::Ours};
    TimeReader times;
    std::int64_t lastUtc = std::numeric_limits<std::int64_t>::min();
    HistoryPoint batch[256];
    std::size_t batchSize = 0;
    std::uint64_t m_symbolWord = 0;
    std::uint64_t m_symbolMask = 0;

    // Takes the line into the result when it is a readable quote of the symbol in the range.
    void take(const FileLine &line)
    {
        // A torn or overlong line may still look like a record (a price cut short): never trust it.
        if (!line.isTerminated || line.isOverlong) {
            ++scan.damagedLines;
            return;
        }
        // Most lines are another symbol's: they are told apart by the text after the first tab
        // before anything is read. A line with no tab where a time ends has no readable time.
        const std::string_view text = line.text;
        // Where our own writer puts the tab ("+03:00" or "Z"), else wherever it is.
        const std::size_t timeEnd = text.size() > 25 && text[25] == '\t' ? 25
            : text.size() > 20 && text[20] == '\t'                       ? 20
                                                                         : text.find('\t');
        if (timeEnd < 20 || timeEnd > 25) {
            ++scan.damagedLines;
            return;
        }
        const std::string_view rest = text.substr(timeEnd + 1);
        if (!isOurSymbol(rest)) {
            if (rest.find('\t') == 0 || rest.find('\t') == std::string_view::npos)
                ++scan.damagedLines;
            return;
        }
        const auto utc = times.utcSeconds(text.substr(0, timeEnd));
        if (!utc) {
            ++scan.damagedLines;
            return;
        }
        if (*utc < fromUtc || *utc >= toUtc)
            return;
        takePrices(*utc, rest.substr(symbol.size() + 1));
    }

    void takePrices(std::int64_t utc, std::string_view prices)
    {
        // The form our writer uses, in one pass; anything else field by field below.
        const char *at = prices.data();
        const char *end = at + prices.size();
        HistoryPoint quick {utc, 0, 0};
        if (detail::scanShortDecimal(at, end, quick.buy) && at != end
            && detail::scanShortDecimal(++at, end, quick.sell) && at == end) {
            give(quick);
            return;
        }
        const std::size_t tab = prices.find('\t');
        bool damaged
            = tab == std::string_view::npos || prices.find('\t', tab + 1) != std::string_view::npos;
        if (damaged) {
            ++scan.damagedLines;
            return;
        }
        const HistoryPoint point {utc, priceOrNaN(prices.substr(0, tab), damaged),
                                  priceOrNaN(prices.substr(tab + 1), damaged)};
        if (damaged || (std::isnan(point.buy) && std::isnan(point.sell))) {
            ++scan.damagedLines;
            return;
        }
        give(point);
    }

    void give(const HistoryPoint &point)
    {
        scan.isInTimeOrder = scan.isInTimeOrder && point.utcSeconds >= lastUtc;
        lastUtc = point.utcSeconds;
        batch[batchSize++] = point;
        if (batchSize == std::size(batch))
            flush();
    }

    // Gives the sink the points not given yet.
    void flush()
    {
        if (batchSize > 0)
            sink.take(std::span<const HistoryPoint>(batch, batchSize));
        batchSize = 0;
    }
};

struct PointCollector final : HistoryPointSink
{
    std::vector<HistoryPoint> &points;
    explicit PointCollector(std::vector<HistoryPoint> &into)
        : points(into)
    { }
    void take(std::span<const HistoryPoint> some) override
    {
        points.insert(points.end(), some.begin(), some.end());
    }
};

} // namespace

HistoryFileState classifyHistoryStart(std::string_view firstLine)
{
    return firstLine == kHistoryHeader ? HistoryFileState::Ours : HistoryFileState::Foreign;
}

namespace {

void sortByTime(std::vector<HistoryPoint> &points)
{
    const auto earlier = [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; };
    if (!std::is_sorted(points.begin(), points.end(), earlier))
        std::stable_sort(points.begin(), points.end(), earlier);
}

// Opens the file and reads its first line: the state, and the descriptor to go on with.
int openHistory(const std::string &filePath, HistoryRead &read)
{
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        read.state = errno == ENOENT ? HistoryFileState::Missing : HistoryFileState::Unreadable;
        return fd;
    }
    char start[kHistoryHeader.size() + 1];
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    read.state = got <= 0 ? (got < 0 ? HistoryFileState::Unreadable : HistoryFileState::Missing)
        : got == ssize_t(sizeof start) && start[kHistoryHeader.size()] == '\n'
        ? classifyHistoryStart(std::string_view(start, kHistoryHeader.size()))
        : HistoryFileState::Foreign;
    return fd;
}

} // namespace

HistoryScan scanHistory(const std::string &filePath, std::string_view symbol, std::int64_t fromUtc,
                        std::int64_t toUtc, HistoryPointSink &sink)
{
    HistoryRead opened;
    const FileDescriptor fd(openHistory(filePath, opened));
    if (opened.state != HistoryFileState::Ours)
        return {opened.state};
    LineReader lines(fd.get(), kMaxHistoryLine);
    lines.next(); // the header
    LineTaker taker(symbol, fromUtc, toUtc, sink);
    for (;;) {
        // The buffered lines in one pass: ours in our form read in place, the others cut at
        // their line feed and read by take().
        const std::string_view bytes = lines.buffered();
        const char *at = bytes.data();
        const char *const end = at + bytes.size();
        for (;;) {
            const char *feed = taker.takeWritten(at, end);
            if (!feed) {
                feed = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)));
                if (!feed || std::size_t(feed - at) > kMaxHistoryLine)
                    break;
                FileLine line;
                line.text = std::string_view(at, std::size_t(feed - at));
                taker.take(line);
            }
            at = feed + 1;
        }
        lines.consume(std::size_t(at - bytes.data()));
        // A refill, an overlong line or the torn end.
        const std::optional<FileLine> line = lines.next();
        if (!line)
            break;
        taker.take(*line);
    }
    taker.flush();
    if (lines.failed())
        taker.scan.state = HistoryFileState::Unreadable;
    return taker.scan;
}

HistoryRead readHistory(const std::string &filePath, std::string_view symbol, std::int64_t fromUtc,
                        std::int64_t toUtc)
{
    HistoryRead read;
    PointCollector collector(read.points);
    const HistoryScan scan = scanHistory(filePath, symbol, fromUtc, toUtc, collector);
    read.state = scan.state;
    read.damagedLines = scan.damagedLines;
    sortByTime(read.points);
    return read;
}

HistoryRead readRecentHistory(const std::string &filePath, std::string_view symbol,
                              std::int64_t fromUtc, std::int64_t toUtc)
{
    HistoryRead read;
    const FileDescriptor fd(openHistory(filePath, read));
    struct stat status
    {
    };
    if (read.state != HistoryFileState::Ours || ::fstat(fd.get(), &status) != 0)
        return read;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // A day of a few instruments is some hundred kilobytes: start there, and go back further
    // while the first whole line read is still inside the span.
    for (std::uint64_t tail = 256 << 10;; tail *= 4) {
        const std::uint64_t start = tail < size ? size - tail : 0;
        read.points.clear();
        if (::lseek(fd.get(), off_t(start), SEEK_SET) < 0) {
            read.state = HistoryFileState::Unreadable;
            return read;
        }
        LineReader lines(fd.get(), kMaxHistoryLine);
        lines.next(); // the header, or the rest of a line cut by the start
        std::optional<FileLine> line = lines.next();
        const auto firstFields = line ? splitHistoryLine(line->text) : std::nullopt;
        if (start > 0 && (!firstFields || firstFields->time.utcSeconds >= fromUtc))
            continue;
        PointCollector collector(read.points);
        LineTaker taker(symbol, fromUtc, toUtc, collector);
        for (; line; line = lines.next())
            taker.take(*line);
        taker.flush();
        read.damagedLines = taker.scan.damagedLines;
        if (lines.failed())
            read.state = HistoryFileState::Unreadable;
        sortByTime(read.points);
        return read;
    }
}

} // namespace zelora
