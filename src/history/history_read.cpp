#include "history/history_read.h"

#include "history/history_line.h"
#include "history/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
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

// Takes the line into the result when it is a readable quote of the symbol in the range.
void takeLine(const FileLine &line, std::string_view symbol, std::int64_t fromUtc,
              std::int64_t toUtc, HistoryRead &read)
{
    // A torn or overlong line may still look like a record (a price cut short): never trust it.
    const auto fields
        = line.isTerminated && !line.isOverlong ? splitHistoryLine(line.text) : std::nullopt;
    if (!fields) {
        ++read.damagedLines;
        return;
    }
    if (fields->symbol != symbol || fields->time.utcSeconds < fromUtc
        || fields->time.utcSeconds >= toUtc)
        return;
    bool damaged = false;
    const HistoryPoint point {fields->time.utcSeconds, priceOrNaN(fields->buy, damaged),
                              priceOrNaN(fields->sell, damaged)};
    if (damaged || (std::isnan(point.buy) && std::isnan(point.sell))) {
        ++read.damagedLines;
        return;
    }
    read.points.push_back(point);
}

} // namespace

HistoryFileState classifyHistoryStart(std::string_view firstLine)
{
    return firstLine == kHistoryHeader ? HistoryFileState::Ours : HistoryFileState::Foreign;
}

HistoryRead readHistory(const std::string &filePath, std::string_view symbol, std::int64_t fromUtc,
                        std::int64_t toUtc)
{
    HistoryRead read;
    const FileDescriptor fd(::open(filePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        read.state = errno == ENOENT ? HistoryFileState::Missing : HistoryFileState::Unreadable;
        return read;
    }
    struct stat status
    {
    };
    if (::fstat(fd.get(), &status) == 0)
        read.points.reserve(static_cast<std::size_t>(status.st_size) / 48 + 1);
    LineReader lines(fd.get(), kMaxHistoryLine);
    const auto first = lines.next();
    read.state = first ? classifyHistoryStart(first->text) : HistoryFileState::Missing;
    if (read.state != HistoryFileState::Ours) {
        read.points.clear();
        return read;
    }
    while (const auto line = lines.next())
        takeLine(*line, symbol, fromUtc, toUtc, read);
    if (lines.failed())
        read.state = HistoryFileState::Unreadable;
    if (!std::is_sorted(read.points.begin(), read.points.end(),
                        [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; }))
        std::stable_sort(read.points.begin(), read.points.end(),
                         [](const auto &a, const auto &b) { return a.utcSeconds < b.utcSeconds; });
    return read;
}

} // namespace zelora
