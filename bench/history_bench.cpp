// The history's two costs: appending one update (three quotes) to the file, and opening a year's
// chart of one instrument (about 500 000 quotes: read, decimate to the plot's width, summarise),
// against reading the same file's lines alone in the same run, by our block reader (the floor)
// and by std::getline (what a plain program does). Prints the chart's cost as a ratio of both.
#include "chart/chart_data.h"
#include "history/history_file.h"
#include "history/history_read.h"
#include "history/line_reader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace {

constexpr int kYearQuotes = 500000;
constexpr std::int64_t kStart = 1765784040; // 2025-12-15T09:14:00+03:00
constexpr std::int64_t kStep = 365 * 86400 / kYearQuotes; // about a minute

QTemporaryDir &benchDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

// A year of one instrument, a quote a minute, prices moving by a few kuruş, as the widget writes.
const std::string &yearFile()
{
    static const std::string path = [] {
        const std::string file = benchDirectory().path().toStdString() + "/history.tsv";
        std::string text(zelora::kHistoryHeader);
        text += '\n';
        std::mt19937 random(1);
        double price = 5790.12;
        for (int i = 0; i < kYearQuotes; ++i) {
            price = std::round((price + std::uniform_real_distribution<double>(-2, 2)(random)) * 100) / 100;
            text += zelora::formatHistoryLine({kStart + i * kStep, 10800},
                                              {"GLDGR", std::round((price - 22.28) * 100) / 100, price});
        }
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
    return path;
}

void ReadLinesBlocks(benchmark::State &state)
{
    const std::string &path = yearFile();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        zelora::LineReader lines(fd, zelora::kMaxHistoryLine);
        std::size_t count = 0;
        // The reader's fastest way through the lines, the one the chart's scan takes.
        lines.forEachLine([&count](const zelora::FileLine &line) { count += !line.text.empty(); });
        ::close(fd);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ReadLinesBlocks)->Unit(benchmark::kMillisecond);

void ReadLinesGetline(benchmark::State &state)
{
    const std::string &path = yearFile();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::string line;
        std::size_t count = 0;
        while (std::getline(file, line))
            count += !line.empty();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ReadLinesGetline)->Unit(benchmark::kMillisecond);

// What the chart window's worker does for "Yıl" on a 600-pixel plot: read, decimate both lines,
// find the walked points and the stats.
void OpenYearChart(benchmark::State &state)
{
    const std::string &path = yearFile();
    const zelora::TimeSpan span {kStart, kStart + 365 * 86400};
    for (auto _ : state) {
        const zelora::ChartData chart = zelora::loadChartData(path, "GLDGR", span, 600);
        if (chart.pointCount != kYearQuotes || !chart.sellStats || chart.sell.size() < 600)
            state.SkipWithError("the year did not read back whole");
        benchmark::DoNotOptimize(chart.sell.data());
        benchmark::DoNotOptimize(chart.buy.data());
    }
}
BENCHMARK(OpenYearChart)->Unit(benchmark::kMillisecond);

// The chart's read alone: the year's quotes parsed and counted, neither decimated nor held.
void ScanYear(benchmark::State &state)
{
    struct Counter final : zelora::HistoryPointSink
    {
        std::size_t count = 0;
        void take(std::span<const zelora::HistoryPoint> points) override { count += points.size(); }
    };
    const std::string &path = yearFile();
    for (auto _ : state) {
        Counter counter;
        zelora::scanHistory(path, "GLDGR", kStart, kStart + 365 * 86400, counter);
        if (counter.count != kYearQuotes)
            state.SkipWithError("the year did not read back whole");
    }
}
BENCHMARK(ScanYear)->Unit(benchmark::kMillisecond);

// One successful update of three rows, on the window thread: format, lock, one write.
void AppendUpdate(benchmark::State &state)
{
    QTemporaryDir directory;
    zelora::HistoryLimits limits;
    limits.maxBytes = std::uint64_t(1) << 40; // no trim inside the measurement
    zelora::HistoryFile history(directory.path(), {}, limits);
    QDateTime at = QDateTime::fromSecsSinceEpoch(kStart, QTimeZone(10800));
    double price = 5790.12;
    for (auto _ : state) {
        price += 0.01;
        const zelora::HistoryQuote quotes[] = {
            {"GLDGR", price - 22.28, price}, {"USDTRY", 38.1234, 38.1975}, {"EURTRY", 40.5, 40.61}};
        history.append(at, quotes);
        at = at.addSecs(60);
    }
}
BENCHMARK(AppendUpdate)->Unit(benchmark::kMicrosecond);

// The console report, keeping each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the benchmark; it comes after the
        // single runs and replaces them.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    void printRatios() const
    {
        const auto time = [&](const char *name) {
            const auto at = m_times.find(name);
            return at == m_times.end() ? 0.0 : at->second;
        };
        if (time("ReadLinesBlocks") > 0 && time("OpenYearChart") > 0)
            std::printf("year chart / reading its lines (blocks):  %.2f\n"
                        "year chart / reading its lines (getline): %.2f\n",
                        time("OpenYearChart") / time("ReadLinesBlocks"),
                        time("OpenYearChart") / time("ReadLinesGetline"));
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
