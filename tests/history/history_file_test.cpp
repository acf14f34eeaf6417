#include "history/history_file.h"
#include "history/history_lock.h"
#include "history/history_read.h"
#include "history/history_trim.h"

#include "tests/support/file_bytes.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelora {
namespace {

using test::fileBytes;
using test::writeFileBytes;

const QByteArray kHeader = "# Zelora price history 1: time\tsymbol\tbuy\tsell\n";
constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();

QDateTime istanbul(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), QTimeZone(3 * 3600));
}

// A history in a fresh directory, with every report it makes.
struct HistoryFixture : ::testing::Test
{
    QTemporaryDir directory;
    QStringList reports;
    QString path() const { return directory.path() + QStringLiteral("/history.tsv"); }
    HistoryFile::Reporter reporter()
    {
        return [this](const QString &message) { reports << message; };
    }
    HistoryRead read(const std::string &symbol, std::int64_t from = 0, std::int64_t to = kAll) const
    {
        return readHistory(path().toStdString(), symbol, from, to);
    }
    TrimResult trimInBackground(HistoryFile &history, const QDateTime &now)
    {
        QSignalSpy finished(&history, &HistoryFile::trimFinished);
        history.trimInBackground(now);
        // Generous: a trim of a few kilobytes, on a machine shared by parallel builds.
        EXPECT_TRUE(finished.wait(30000));
        return trimHistory(path().toStdString(), now.toSecsSinceEpoch(), {});
    }
};

TEST_F(HistoryFixture, AppendsLinesThatSurviveAReopen)
{
    {
        HistoryFile history(directory.path(), reporter());
        const HistoryQuote first[]
            = {{"GLDGR", 5790.12, 5812.40}, {"USDTRY", 38.1234, std::nullopt}};
        history.append(istanbul(15, 9, 14), first);
        const HistoryQuote second[] = {{"GLDGR", 5791.5, 5813.0}};
        history.append(istanbul(15, 9, 15), second);
    }
    EXPECT_EQ(fileBytes(path()),
              kHeader
                  + "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4\n"
                    "2026-12-15T09:14:00+03:00\tUSDTRY\t38.1234\t-\n"
                    "2026-12-15T09:15:00+03:00\tGLDGR\t5791.5\t5813\n");
    HistoryFile reopened(directory.path(), reporter());
    const HistoryQuote third[] = {{"GLDGR", 5792, 5814}};
    reopened.append(istanbul(15, 9, 16), third);
    const HistoryRead gold = read("GLDGR");
    EXPECT_EQ(gold.state, HistoryFileState::Ours);
    ASSERT_EQ(gold.points.size(), 3u);
    EXPECT_EQ(gold.points[0].buy, 5790.12);
    EXPECT_EQ(gold.points[2].sell, 5814);
    const HistoryRead dollar = read("USDTRY");
    ASSERT_EQ(dollar.points.size(), 1u);
    EXPECT_TRUE(std::isnan(dollar.points[0].sell));
    // The range is half open: from the first moment up to, not including, the last.
    EXPECT_EQ(read("GLDGR", istanbul(15, 9, 15).toSecsSinceEpoch(),
                   istanbul(15, 9, 16).toSecsSinceEpoch())
                  .points.size(),
              1u);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(HistoryFixture, SamePricesWithinTheSameMinuteAddNothing)
{
    struct Step
    {
        QDateTime at;
        HistoryQuote quote;
        bool isWritten;
    };
    const Step steps[] = {
        {istanbul(15, 9, 14, 5), {"GLDGR", 1, 2}, true},
        {istanbul(15, 9, 14, 50), {"GLDGR", 1, 2}, false}, // same minute, same prices
        {istanbul(15, 9, 14, 55), {"USDTRY", 1, 2}, true}, // another symbol
        {istanbul(15, 9, 14, 58), {"GLDGR", 1, 2.5}, true}, // a price moved
        {istanbul(15, 9, 14, 59), {"GLDGR", 1, 2}, true}, // and back
        {istanbul(15, 9, 15, 0), {"GLDGR", 1, 2}, true}, // the next minute
        {istanbul(15, 9, 15, 30), {"GLDGR", 1, std::nullopt}, true}, // a side went missing
    };
    std::size_t lines = 0;
    {
        HistoryFile history(directory.path(), reporter());
        for (const Step &step : steps) {
            SCOPED_TRACE(step.at.toString(Qt::ISODate).toStdString());
            history.append(step.at, std::span(&step.quote, 1));
            lines += step.isWritten;
            EXPECT_EQ(fileBytes(path()).count('\n'), qsizetype(lines + 1));
        }
    }
    // After a restart the file itself tells the last prices, once the start's trim has read it.
    HistoryFile restarted(directory.path(), reporter());
    trimInBackground(restarted, istanbul(15, 9, 15, 40));
    const HistoryQuote again[] = {{"GLDGR", 1, std::nullopt}};
    restarted.append(istanbul(15, 9, 15, 45), again);
    EXPECT_EQ(fileBytes(path()).count('\n'), qsizetype(lines + 1));
}

TEST_F(HistoryFixture, TrimKeeps400DaysAndThinsOlderQuotesToOneAnHour)
{
    const QDateTime now = istanbul(15, 12, 0);
    const auto line = [&](qint64 secondsAgo, const char *symbol, double price) {
        const std::int64_t time = now.toSecsSinceEpoch() - secondsAgo;
        return QByteArray::fromStdString(
            formatHistoryLine({time, 10800}, {symbol, price, price + 1}));
    };
    constexpr qint64 kDay = 86400;
    const QByteArray tooOld = line(401 * kDay, "GLDGR", 1) + "damaged among the old\n"
        + line(400 * kDay + 60, "GLDGR", 2);
    // 30 days ago, from a whole hour on: one quote stays per symbol and hour.
    const qint64 thirtyDaysAgo = now.toSecsSinceEpoch() - 30 * kDay;
    const qint64 hourStart = 30 * kDay + thirtyDaysAgo % 3600;
    const QByteArray thinned = line(hourStart, "GLDGR", 3) + line(hourStart - 60, "USDTRY", 4)
        + line(hourStart - 120, "GLDGR", 5) + line(hourStart - 3600, "GLDGR", 6);
    const QByteArray kept = line(hourStart, "GLDGR", 3) + line(hourStart - 60, "USDTRY", 4)
        + line(hourStart - 3600, "GLDGR", 6);
    const QByteArray recent
        = "damaged among the kept\n" + line(kDay, "GLDGR", 8) + line(kDay - 60, "GLDGR", 9);
    writeFileBytes(path(),
                   kHeader + tooOld + line(399 * kDay, "GLDGR", 7) + thinned + recent
                       + "torn 2026-12-15T11:59");

    const TrimResult result = trimHistory(path().toStdString(), now.toSecsSinceEpoch(), {});
    EXPECT_TRUE(result.isRewritten);
    EXPECT_EQ(result.damagedLines, 3u);
    EXPECT_EQ(
        fileBytes(path()).toStdString(),
        (kHeader + line(399 * kDay, "GLDGR", 7) + kept + recent + "torn 2026-12-15T11:59\t#torn\n")
            .toStdString());
    // Nothing left to do: the file stays as it is, not written again.
    const TrimResult again = trimHistory(path().toStdString(), now.toSecsSinceEpoch(), {});
    EXPECT_FALSE(again.isRewritten);
    EXPECT_EQ(again.droppedLines, 0u);
}

TEST_F(HistoryFixture, StaysWithinItsSizeBoundDroppingTheOldestFirst)
{
    HistoryLimits limits;
    limits.maxBytes = 8000;
    limits.trimmedBytes = 6000;
    HistoryFile history(directory.path(), reporter(), limits);
    QSignalSpy trimmed(&history, &HistoryFile::trimFinished);
    QDateTime at = istanbul(15, 0, 0);
    int written = 0;
    while (!history.isTrimming() && written < 1000) {
        const HistoryQuote quote[] = {{"GLDGR", 5000.0 + written, 5010.0 + written}};
        history.append(at.addSecs(60 * written++), quote);
    }
    // Generous: a trim of a few kilobytes, on a machine shared by parallel builds.
    ASSERT_TRUE(trimmed.wait(30000));
    EXPECT_LE(fileBytes(path()).size(), 6000);
    EXPECT_GT(fileBytes(path()).size(), 5000);
    const HistoryRead kept = read("GLDGR");
    ASSERT_FALSE(kept.points.empty());
    EXPECT_EQ(kept.damagedLines, 0u);
    // The newest quote is the last appended; the kept ones are the newest, without a gap.
    EXPECT_EQ(kept.points.back().buy, 5000.0 + written - 1);
    EXPECT_EQ(kept.points.back().buy - kept.points.front().buy, double(kept.points.size() - 1));
    EXPECT_TRUE(fileBytes(path()).startsWith(kHeader));
}

TEST_F(HistoryFixture, SkipsTornAndDamagedLinesAndReportsThemOnce)
{
    const QByteArray good1 = "2026-12-15T09:14:00+03:00\tGLDGR\t5790.12\t5812.4\n";
    const QByteArray good2 = "2026-12-15T09:16:00+03:00\tGLDGR\t5791\t5813\n";
    writeFileBytes(path(),
                   kHeader + good1 + "\x01\x02 binary\n" + QByteArray(5000, 'x') + "\n" + good2
                       + "2026-12-15T09:17:00+03:00\tGLDGR\t5792\t58");
    HistoryFile history(directory.path(), reporter());
    for (int i = 0; i < 2; ++i) {
        const HistoryRead read = history.readInBackground("GLDGR", 0, kAll).result();
        ASSERT_EQ(read.points.size(), 2u);
        EXPECT_EQ(read.points[1].sell, 5813);
        EXPECT_EQ(read.damagedLines, 3u);
    }
    EXPECT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    // The torn line is closed before the next line, which reads back whole.
    const HistoryQuote next[] = {{"GLDGR", 5793, 5815}};
    history.append(istanbul(15, 9, 18), next);
    const HistoryRead after = read("GLDGR");
    ASSERT_EQ(after.points.size(), 3u);
    EXPECT_EQ(after.points[2].sell, 5815);
    EXPECT_TRUE(fileBytes(path()).endsWith(
        "\t5792\t58\t#torn\n2026-12-15T09:18:00+03:00\tGLDGR\t5793\t5815\n"));
}

// The reader tells symbols apart before it reads a time and reuses the last line's date: each
// line here is a trap for one of those shortcuts.
TEST_F(HistoryFixture, ReadsOnlyItsSymbolAcrossDatesOffsetsAndPriceForms)
{
    writeFileBytes(
        path(),
        kHeader
            + "2026-12-15T23:59:00+03:00\tGLD\t1\t2\n" // the symbol is a prefix of it
              "2026-12-15T23:59:00+03:00\tGLDGR\t5790.12\t5812.4\n"
              "2026-12-16T00:01:00+03:00\tGLDGR\t5791\t-\n" // a new date
              "2026-12-15T21:02:00Z\tGLDGR\t-\t5.8135e3\n" // another offset, exponent
              "2026-12-16T00:03:00+02:00\tGLDGR\t5794.5\t5815\n" // same date, other offset
              "2026-12-16T00:04:61+02:00\tGLDGR\t5795\t5816\n" // no such second
              "2026-12-16T00:05:00+03:00\tGLDGR\t5796\t5817\t\n" // a field too many
              "2026-12-16T00:06:00+03:00\tGLDGRX\t9\t9\n");
    const HistoryRead read = this->read("GLDGR");
    ASSERT_EQ(read.points.size(), 4u);
    const std::int64_t first = istanbul(15, 23, 59).toSecsSinceEpoch();
    EXPECT_EQ(read.points[0].utcSeconds, first);
    EXPECT_EQ(read.points[0].buy, 5790.12);
    EXPECT_EQ(read.points[1].utcSeconds, first + 120);
    EXPECT_TRUE(std::isnan(read.points[1].sell));
    EXPECT_EQ(read.points[2].utcSeconds, first + 180);
    EXPECT_EQ(read.points[2].sell, 5813.5);
    EXPECT_EQ(read.points[3].utcSeconds, first + 3600 + 240);
    EXPECT_EQ(read.points[3].buy, 5794.5);
    EXPECT_EQ(read.damagedLines, 2u);
}

// The hint's last day is read from the file's end: it must be exactly what reading it all gives,
// also when that day reaches further back than the first piece of the end read.
TEST_F(HistoryFixture, ReadingTheLastDayFromTheEndGivesWhatReadingItAllGives)
{
    QByteArray text = kHeader;
    const QDateTime start = istanbul(13, 0, 0);
    for (int minute = 0; minute < 3 * 1440; ++minute) {
        for (const char *symbol : {"GLDGR", "USDTRY", "EURTRY"}) {
            const HistoryTime at {start.addSecs(minute * 60).toSecsSinceEpoch(), 3 * 3600};
            text += QByteArray::fromStdString(
                formatHistoryLine(at, {symbol, 5000 + minute * 0.01, 5020 + minute * 0.01}));
        }
    }
    writeFileBytes(path(), text);
    ASSERT_GT(text.size(), 2 * (256 << 10)) << "60 hours must lie beyond the first piece read";
    for (const std::int64_t hours : {1, 24, 60}) {
        const std::int64_t to = istanbul(16, 0, 0).toSecsSinceEpoch();
        const std::int64_t from = to - hours * 3600;
        const HistoryRead all = readHistory(path().toStdString(), "GLDGR", from, to);
        const HistoryRead recent = readRecentHistory(path().toStdString(), "GLDGR", from, to);
        ASSERT_EQ(all.points.size(), std::size_t(hours * 60)) << hours;
        ASSERT_EQ(recent.points.size(), all.points.size()) << hours;
        EXPECT_EQ(recent.points.front().utcSeconds, from);
        EXPECT_EQ(recent.points.back().sell, all.points.back().sell);
    }
}

TEST_F(HistoryFixture, LeavesAFileThatIsNotOursUntouched)
{
    const QByteArray foreign = "time,symbol,price\n2026-12-15,GLDGR,5790\n";
    writeFileBytes(path(), foreign);
    HistoryFile history(directory.path(), reporter());
    const HistoryQuote quote[] = {{"GLDGR", 1, 2}};
    history.append(istanbul(15, 9, 14), quote);
    history.append(istanbul(15, 9, 15), quote);
    EXPECT_EQ(trimHistory(path().toStdString(), 0, {}).state, HistoryFileState::Foreign);
    EXPECT_EQ(history.readInBackground("GLDGR", 0, kAll).result().state, HistoryFileState::Foreign);
    EXPECT_EQ(fileBytes(path()), foreign);
    EXPECT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
}

TEST_F(HistoryFixture, AnAppendWhileTheLockIsHeldWaitsInMemoryWithoutBlocking)
{
    HistoryFile history(directory.path(), reporter());
    const HistoryQuote first[] = {{"GLDGR", 1, 2}};
    const HistoryQuote second[] = {{"GLDGR", 3, 4}};
    {
        const HistoryLock other((directory.path() + "/history.lock").toStdString(), LockWait::Yes);
        ASSERT_TRUE(other.isHeld());
        history.append(istanbul(15, 9, 14), first);
        EXPECT_TRUE(fileBytes(path()).isEmpty());
    }
    history.append(istanbul(15, 9, 15), second);
    EXPECT_EQ(read("GLDGR").points.size(), 2u);
}

TEST_F(HistoryFixture, TwoProcessesAppendingAndTrimmingLoseNoLine)
{
    // Each writer appends its own current quotes and an old one that the other's trims drop, so
    // that every trim rewrites the file while the other appends. Without the lock, a rename
    // would replace lines appended after the trim read the file.
    constexpr int kLines = 300;
    QProcess writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i].setProcessChannelMode(QProcess::ForwardedChannels);
        writers[i].start(QStringLiteral(ZELORA_BINARY_DIR "/tests/history/history_writer"),
                         {directory.path(), i == 0 ? "FIRST" : "SECOND", QString::number(kLines)});
    }
    for (auto &writer : writers) {
        // Generous: two processes of a few hundred small writes and trims on a busy machine.
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitCode(), 0);
    }
    for (const char *symbol : {"FIRST", "SECOND"}) {
        const HistoryRead read = this->read(symbol);
        EXPECT_EQ(read.points.size(), std::size_t(kLines)) << symbol;
        EXPECT_EQ(read.damagedLines, 0u);
        for (int i = 0; i < int(read.points.size()); ++i)
            ASSERT_EQ(read.points[i].buy, i) << symbol;
    }
}

} // namespace
} // namespace zelora
