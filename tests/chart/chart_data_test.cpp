/*
 * Checks that loadChartData, which reads a history file in one pass, gives the same decimated sell
 * and buy lines, point count and sell statistics as reading every point with readHistory and then
 * calling decimate and seriesStats. It also checks that a missing file, or one in another format,
 * gives an empty chart with the matching state. Each case writes its history text into a temporary
 * directory before loading it.
 */
#include "chart/chart_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace zelora {
namespace {

// A file with every kind of line a chart meets: other symbols, a side missing, damaged lines, a
// clock set back, and a torn end. 2026-12-15T00:00:00+03:00 is 1797282000.
std::string historyText(bool withClockSetBack)
{
    // This header is what makes the file count as Ours; the Foreign case below writes a
    // comma-separated header instead.
    std::string text = "# Zelora price history 1: time\tsymbol\tbuy\tsell\n";
    // The 600 minutes run from 00:00 to 09:59 local time, so every whole line comes before the
    // torn 10:00 line.
    for (int minute = 0; minute < 600; ++minute) {
        char time[32];
        std::snprintf(time, sizeof time, "2026-12-15T%02d:%02d:00+03:00", minute / 60, minute % 60);
        // Gives an offset with at most two decimals in [-10, 10], e.g. minute 7: sin(1) = 0.8415,
        // times 1000 rounds to 841, divided by 100 is 8.41.
        const double wave = std::round(std::sin(minute / 7.0) * 1000) / 100;
        // substr(0, 7) cuts std::to_string's six decimals, e.g. 5708.410000 becomes "5708.41";
        // minutes 3, 53, 103 and so on have "-" for the sell price.
        text += std::string(time) + "\tGLDGR\t" + std::to_string(5700 + wave).substr(0, 7) + "\t"
            + (minute % 50 == 3 ? std::string("-") : std::to_string(5720 + wave).substr(0, 7))
            + "\n";
        // Lines of another symbol, interleaved, that a GLDGR read must pass over.
        text += std::string(time) + "\tUSDTRY\t38.12\t38.19\n";
        if (minute == 100)
            text += std::string(time) + "\tGLDGR\t57x0\t5800\n"; // damaged
        if (minute == 200)
            text += "2026-12-15T25:00:00+03:00\tGLDGR\t1\t2\n"; // no such time
        // A time earlier than the lines before it, read only in the second pass of the loop.
        if (minute == 300 && withClockSetBack)
            text += "2026-12-15T01:30:30+03:00\tGLDGR\t5600\t5610.5\n";
    }
    return text + "2026-12-15T10:00:00+03:00\tGLDGR\t5790"; // torn
}

// Read in one pass without holding the quotes, a range draws and walks exactly what the quotes
// held in memory and decimated give.
TEST(ChartData, OnePassDrawsWhatTheHeldQuotesDraw)
{
    QTemporaryDir directory;
    const std::string path = directory.path().toStdString() + "/history.tsv";
    const std::int64_t midnight = 1797282000;
    for (const bool clockSetBack : {false, true}) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << historyText(clockSetBack);
        for (const TimeSpan span :
             {TimeSpan {midnight, midnight + 86400}, TimeSpan {midnight + 3600, midnight + 7200}}) {
            // From a single column up to more columns than there are minutes.
            for (const int columns : {1, 7, 600, 2000}) {
                SCOPED_TRACE(std::to_string(clockSetBack) + " " + std::to_string(span.fromUtc) + " "
                             + std::to_string(columns));
                const HistoryRead read = readHistory(path, "GLDGR", span.fromUtc, span.toUtc);
                const ChartData data = loadChartData(path, "GLDGR", span, columns);
                EXPECT_EQ(data.state, HistoryFileState::Ours);
                // Three damaged lines even in the one-hour span: the bad price, the bad hour and
                // the torn end, counted over the whole file.
                EXPECT_EQ(data.damagedLines, 3u);
                EXPECT_EQ(data.pointCount, read.points.size());
                EXPECT_EQ(data.sell, decimate(read.points, PriceSide::Sell, span, columns));
                EXPECT_EQ(data.buy, decimate(read.points, PriceSide::Buy, span, columns));
                const auto stats = seriesStats(read.points, PriceSide::Sell);
                ASSERT_TRUE(stats && data.sellStats);
                EXPECT_EQ(data.sellStats->lowest, stats->lowest);
                EXPECT_EQ(data.sellStats->highest, stats->highest);
                EXPECT_EQ(data.sellStats->first, stats->first);
                EXPECT_EQ(data.sellStats->latest, stats->latest);
                // A step for each time of the drawn sell line, with both prices.
                ASSERT_FALSE(data.steps.empty());
                EXPECT_LE(data.steps.size(), data.sell.size());
                EXPECT_EQ(data.steps.back().utcSeconds, data.sell.back().utcSeconds);
                // Every GLDGR line has a buy price, so the first step has one too.
                EXPECT_FALSE(std::isnan(data.steps.front().buy));
            }
        }
    }
}

TEST(ChartData, NothingToReadIsAnEmptyChart)
{
    QTemporaryDir directory;
    const std::string path = directory.path().toStdString() + "/history.tsv";
    // Nothing has been written yet, so the file does not exist.
    const ChartData missing = loadChartData(path, "GLDGR", {0, 86400}, 600);
    EXPECT_EQ(missing.state, HistoryFileState::Missing);
    EXPECT_EQ(missing.pointCount, 0u);
    EXPECT_TRUE(missing.sell.empty() && missing.steps.empty() && !missing.sellStats);
    // A comma-separated file with a different header is Foreign, not Missing.
    std::ofstream(path, std::ios::binary) << "time,symbol\n2026-12-15T10:00:00+03:00,GLDGR\n";
    EXPECT_EQ(loadChartData(path, "GLDGR", {0, 86400}, 600).state, HistoryFileState::Foreign);
}

} // namespace
} // namespace zelora
