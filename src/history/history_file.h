// The widget's price history: small appends on the window thread, trims and reads on workers,
// problems reported once each.
#pragma once

#include "history/history_line.h"
#include "history/history_lock.h"
#include "history/history_read.h"
#include "history/history_trim.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <span>

namespace zelora {

class HistoryFile : public QObject
{
    Q_OBJECT

public:
    // Told about each kind of problem (damaged lines, a file that is not ours, a failed read or
    // write) at most once in this object's life; called from whichever thread met it.
    using Reporter = std::function<void(const QString &message)>;

    // directory: see historyDirectory(); created with the first append.
    HistoryFile(const QString &directory, Reporter reporter, const HistoryLimits &limits = {},
                QObject *parent = nullptr);
    // Waits for a running trim.
    ~HistoryFile() override;

    QString filePath() const;

    // One line per quote that has a price, unless it repeats the symbol's last prices within the
    // same minute: a few hundred bytes in one append-only write under the lock. While a trim of
    // ours or another process holds the lock, the lines wait here for the next append or the end
    // of the trim. Starts a trim when the file has outgrown its bound.
    void append(const QDateTime &at, std::span<const HistoryQuote> quotes);

    // Age and size kept in bounds on a worker thread; appends meanwhile wait in memory.
    void trimInBackground(const QDateTime &now);
    bool isTrimming() const { return m_trim.isRunning(); }

    // One symbol's quotes with fromUtc <= time < toUtc, read on a worker thread.
    QFuture<HistoryRead> readInBackground(const std::string &symbol, std::int64_t fromUtc,
                                          std::int64_t toUtc) const;

    // What a read of the file met, reported as readInBackground reports it; from any thread, for
    // readers of their own (scanHistory on a worker) while this object lives.
    void reportRead(HistoryFileState state, std::size_t damagedLines) const;

signals:
    // New lines reached the file (an open chart may read again).
    void appended();
    void trimFinished();

private:
    struct Reports;
    struct LastWritten
    {
        std::int64_t minute = 0;
        std::optional<double> buy;
        std::optional<double> sell;
    };

    bool repeatsLast(HistoryTime time, const HistoryQuote &quote) const;
    // The waiting lines written under the lock; the file's size after, 0 when nothing was written.
    std::uint64_t writePending(LockWait wait);
    bool beginAppend(std::int64_t size, std::string &bytes);
    bool isOurs(int fd, std::int64_t size);
    void trimDone();

    std::string m_directory;
    std::string m_filePath;
    std::string m_lockPath;
    HistoryLimits m_limits;
    std::shared_ptr<Reports> m_reports;
    std::map<std::string, LastWritten> m_last;
    std::string m_pending;
    bool m_isKnownOurs = false;
    bool m_isForeign = false;
    QFutureWatcher<TrimResult> m_trim;
    QDateTime m_trimNow;
};

} // namespace zelora
