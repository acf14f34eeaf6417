#include "chart/chart_data.h"

#include <cmath>

namespace zelora {
namespace {

class ChartDataSink final : public HistoryPointSink
{
public:
    ChartDataSink(TimeSpan span, int columns)
        : m_sell(PriceSide::Sell, span, columns)
        , m_buy(PriceSide::Buy, span, columns)
    {
        m_data.span = span;
        m_data.columns = columns;
    }

    void take(std::span<const HistoryPoint> points) override
    {
        m_data.pointCount += points.size();
        for (const HistoryPoint &point : points) {
            if (!std::isnan(point.sell))
                m_sell.add(point);
            if (!std::isnan(point.buy))
                m_buy.add(point);
        }
    }

    ChartData finish()
    {
        const std::vector<HistoryPoint> sell = m_sell.take();
        const std::vector<HistoryPoint> buy = m_buy.take();
        m_data.sell = sideSamples(sell, PriceSide::Sell);
        // The kept points hold each column's first, first lowest, first highest and last: the
        // stats of the whole line are theirs.
        for (const ChartSample &sample : m_data.sell)
            addToStats(m_data.sellStats, sample);
        m_data.buy = sideSamples(buy, PriceSide::Buy);
        // A step per time: low and high of a column may be one quote.
        for (const HistoryPoint &point : sell.empty() ? buy : sell) {
            if (m_data.steps.empty() || m_data.steps.back().utcSeconds != point.utcSeconds)
                m_data.steps.push_back(point);
        }
        return std::move(m_data);
    }

private:
    ColumnDecimator m_sell;
    ColumnDecimator m_buy;
    ChartData m_data;
};

ChartData emptyChart(HistoryFileState state, TimeSpan span, int columns)
{
    ChartData data;
    data.state = state;
    data.span = span;
    data.columns = columns;
    return data;
}

} // namespace

ChartData chartData(std::span<const HistoryPoint> points, TimeSpan span, int columns)
{
    if (span.length() <= 0)
        return emptyChart(HistoryFileState::Ours, span, columns);
    ChartDataSink sink(span, columns);
    sink.take(points);
    ChartData data = sink.finish();
    data.state = HistoryFileState::Ours;
    return data;
}

ChartData loadChartData(const std::string &filePath, std::string_view symbol, TimeSpan span,
                        int columns)
{
    if (span.length() <= 0)
        return emptyChart(HistoryFileState::Missing, span, columns);
    ChartDataSink sink(span, columns);
    const HistoryScan scan = scanHistory(filePath, symbol, span.fromUtc, span.toUtc, sink);
    ChartData data;
    if (scan.isInTimeOrder) {
        data = sink.finish();
    } else {
        // A clock set back wrote older times after newer ones: the columns need the quotes in
        // time order, which only holding them gives. Rare, and read once more.
        const HistoryRead read = readHistory(filePath, symbol, span.fromUtc, span.toUtc);
        data = chartData(read.points, span, columns);
    }
    data.state = scan.state;
    data.damagedLines = scan.damagedLines;
    return data;
}

} // namespace zelora
