/*
 * Keeps the price history file: quotes become lines that wait in memory, then reach the file in
 * one append made under a lock file, while trims and reads run on worker threads. append drops
 * repeats and queues lines. writePending then writes them after a header or a torn-line mark.
 * While a trim runs nothing is written; trimDone writes what waited and trims again if needed.
 * Reports is shared with the workers so each kind of problem is told once, from any thread.
 */
#include "history/history_file.h"

#include "history/history_lock.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelora {
namespace {

// Lines waiting for the lock beyond this are dropped (and reported): a lock held that long means
// another writer has hung, and memory stays bounded.
constexpr std::size_t kMaxPending = 1 << 20;

enum class Problem { DamagedLines, ForeignFile, Unreadable, WriteFailed, Count };

// Retries a write cut by a signal and continues after a partial write. A write of zero bytes or
// any other error fails, and the caller then keeps its lines.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

// Held through a shared pointer so that the lambdas of trims and reads can report from their
// workers with their own copy of it.
struct HistoryFile::Reports
{
    Reporter reporter;
    QString filePath;
    std::atomic<bool> isReported[static_cast<int>(Problem::Count)] = {};

    void report(Problem problem, const QString &what)
    {
        // exchange lets only the first caller of each problem report it, even across threads;
        // without a reporter nothing is marked.
        if (!reporter || isReported[static_cast<int>(problem)].exchange(true))
            return;
        reporter(QStringLiteral("price history %1: %2").arg(filePath, what));
    }

    void reportRead(HistoryFileState state, std::size_t damagedLines)
    {
        if (state == HistoryFileState::Foreign)
            report(Problem::ForeignFile, QStringLiteral("not a history file, left untouched"));
        if (state == HistoryFileState::Unreadable)
            report(Problem::Unreadable, QStringLiteral("cannot be read"));
        if (damagedLines > 0)
            report(Problem::DamagedLines,
                   QStringLiteral("%1 damaged lines skipped").arg(damagedLines));
    }
};

HistoryFile::HistoryFile(const QString &directory, Reporter reporter, const HistoryLimits &limits,
                         QObject *parent)
    : QObject(parent)
    , m_directory(directory.toStdString())
    , m_filePath((directory + QStringLiteral("/history.tsv")).toStdString())
    , m_lockPath((directory + QStringLiteral("/history.lock")).toStdString())
    , m_limits(limits)
    , m_reports(std::make_shared<Reports>())
{
    m_reports->reporter = std::move(reporter);
    m_reports->filePath = filePath();
    // trimDone runs when the worker's trim ends, through the watcher owned by this object.
    connect(&m_trim, &QFutureWatcher<TrimResult>::finished, this, &HistoryFile::trimDone);
}

HistoryFile::~HistoryFile()
{
    // writePending writes nothing while a trim runs, so the trim is waited for first.
    m_trim.waitForFinished();
    // Lines that waited for the lock are written now, waiting for it if need be: at exit a short
    // wait costs nothing, a lost quote would.
    writePending(LockWait::Yes);
}

QString HistoryFile::filePath() const
{
    return QString::fromStdString(m_filePath);
}

bool HistoryFile::repeatsLast(HistoryTime time, const HistoryQuote &quote) const
{
    const auto last = m_last.find(quote.symbol);
    // Example: a quote at 09:14:05 and the same prices at 09:14:50 share the minute utcSeconds /
    // 60, so the second is skipped; at 09:15:00, or with either price changed, it is written.
    return last != m_last.end() && last->second.minute == time.utcSeconds / 60
        && last->second.buy == quote.buy && last->second.sell == quote.sell;
}

void HistoryFile::append(const QDateTime &at, std::span<const HistoryQuote> quotes)
{
    if (m_isForeign)
        return;
    const HistoryTime time {at.toSecsSinceEpoch(), at.offsetFromUtc()};
    for (const HistoryQuote &quote : quotes) {
        if (repeatsLast(time, quote))
            continue;
        const std::string line = formatHistoryLine(time, quote);
        if (line.empty())
            continue;
        // A dropped line leaves m_last as it was, so the same prices can still be queued by a
        // later append.
        if (m_pending.size() + line.size() > kMaxPending) {
            m_reports->report(Problem::WriteFailed, QStringLiteral("locked too long, quotes lost"));
            continue;
        }
        m_pending += line;
        m_last[quote.symbol] = {time.utcSeconds / 60, quote.buy, quote.sell};
    }
    // A trim starts only when a write happened and left the file larger than maxBytes; the 0 of a
    // write that did not happen never starts one.
    if (writePending(LockWait::No) > m_limits.maxBytes)
        trimInBackground(at);
}

bool HistoryFile::isOurs(int fd, std::int64_t size)
{
    if (m_isKnownOurs)
        return true;
    // One byte beyond the header, so the line feed that must end it is checked too; once the file
    // is known to be ours the check is skipped.
    std::string start(kHistoryHeader.size() + 1, '\0');
    const bool isHeader = size >= std::int64_t(start.size())
        && ::pread(fd, start.data(), start.size(), 0) == ssize_t(start.size())
        && classifyHistoryStart(std::string_view(start).substr(0, kHistoryHeader.size()))
            == HistoryFileState::Ours
        && start.back() == '\n';
    m_isKnownOurs = isHeader;
    return isHeader;
}

// What goes before the pending lines: the header in an empty file, a mark that closes a torn
// last line. False for a file that is not ours, which is never written into.
bool HistoryFile::beginAppend(std::int64_t size, std::string &bytes)
{
    if (size == 0) {
        bytes.append(kHistoryHeader);
        bytes.push_back('\n');
        m_isKnownOurs = true;
        return true;
    }
    // The append descriptor is write-only, so a second, read-only one looks at the header and the
    // last byte.
    const int reader = ::open(m_filePath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool isOwn = reader >= 0 && isOurs(reader, size);
    // A torn last line (a crash mid-write) must not swallow the first line written now.
    char last = '\n';
    if (isOwn && ::pread(reader, &last, 1, size - 1) == 1 && last != '\n') {
        bytes.append(kTornMark);
        bytes.push_back('\n');
    }
    if (reader >= 0)
        ::close(reader);
    // Once foreign, the file is never written: append and writePending return at once from then
    // on.
    if (!isOwn) {
        m_isForeign = true;
        m_pending.clear();
        m_reports->reportRead(HistoryFileState::Foreign, 0);
    }
    return isOwn;
}

std::uint64_t HistoryFile::writePending(LockWait wait)
{
    if (m_pending.empty() || m_isForeign || m_trim.isRunning())
        return 0;
    QDir().mkpath(QString::fromStdString(m_directory));
    // append and trimDone pass LockWait::No, so the window thread never blocks on another writer;
    // only the destructor waits.
    const HistoryLock lock(m_lockPath, wait);
    if (!lock.isHeld())
        return 0; // another process trims: the lines wait for the next append
    // O_APPEND puts the bytes at the end even if another process appended after the size was
    // taken; 0600 keeps a new file to its owner.
    const int fd = ::open(m_filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    struct stat status
    {
    };
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        if (fd >= 0)
            ::close(fd);
        m_reports->report(Problem::WriteFailed, QStringLiteral("cannot be written"));
        return 0;
    }
    std::string bytes;
    bytes.reserve(kHistoryHeader.size() + 2 + m_pending.size());
    if (!beginAppend(status.st_size, bytes)) {
        ::close(fd); // whatever it is, it is not ours to write into
        return 0;
    }
    bytes.append(m_pending);
    const bool isWritten = writeAll(fd, bytes);
    ::close(fd);
    if (!isWritten) {
        m_reports->report(Problem::WriteFailed, QStringLiteral("write failed"));
        return 0; // kept for the next append; a torn line is closed before it
    }
    m_pending.clear();
    emit appended();
    // The size before the write plus the bytes written, which append and trimDone compare with
    // maxBytes.
    return std::uint64_t(status.st_size) + bytes.size();
}

void HistoryFile::trimInBackground(const QDateTime &now)
{
    if (m_trim.isRunning())
        return;
    m_trimNow = now;
    // The lambda copies the paths and limits and shares only Reports, so the worker reads no
    // member of this object. It waits for the lock, so a trim queues behind an append that holds
    // it.
    m_trim.setFuture(QtConcurrent::run([directory = m_directory, filePath = m_filePath,
                                        lockPath = m_lockPath, nowUtc = now.toSecsSinceEpoch(),
                                        limits = m_limits, reports = m_reports] {
        const HistoryLock lock(lockPath, LockWait::Yes);
        TrimResult result = trimHistory(filePath, nowUtc, limits);
        reports->reportRead(result.state, result.damagedLines);
        if (result.writeFailed)
            reports->report(Problem::WriteFailed, QStringLiteral("trim failed, file kept"));
        return result;
    }));
}

void HistoryFile::trimDone()
{
    const TrimResult result = m_trim.result();
    if (result.state == HistoryFileState::Foreign) {
        m_isForeign = true;
        m_pending.clear();
    }
    for (const LatestQuote &quote : result.latest) {
        LastWritten &last = m_last[quote.symbol];
        // An older trim result never replaces a newer written quote, so repeatsLast compares
        // against the latest prices.
        if (last.minute <= quote.utcSeconds / 60)
            last = {quote.utcSeconds / 60, quote.buy, quote.sell};
    }
    const std::uint64_t size = writePending(LockWait::No);
    emit trimFinished();
    // Lines that waited for this trim may have carried the file past its bound again.
    if (size > m_limits.maxBytes)
        trimInBackground(m_trimNow);
}

QFuture<HistoryRead> HistoryFile::readInBackground(const std::string &symbol, std::int64_t fromUtc,
                                                   std::int64_t toUtc) const
{
    return QtConcurrent::run([filePath = m_filePath, symbol, fromUtc, toUtc, reports = m_reports] {
        HistoryRead read = readHistory(filePath, symbol, fromUtc, toUtc);
        reports->reportRead(read.state, read.damagedLines);
        return read;
    });
}

void HistoryFile::reportRead(HistoryFileState state, std::size_t damagedLines) const
{
    m_reports->reportRead(state, damagedLines);
}

} // namespace zelora
