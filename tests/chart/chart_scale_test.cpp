/*
 * Tests the chart's scaling helpers. priceAxis picks a padded range and round ticks, and priceText
 * formats them with dot thousands and comma decimals. chartSpan and timeTicks give each range its
 * span and Turkish tick labels, while momentText and changeText name a moment and a percent
 * change. decimate and seriesStats thin half a million points while keeping the extremes. All
 * times use a fixed UTC+3 offset, so results do not depend on the machine's zone.
 */
#include "chart/chart_labels.h"
#include "chart/chart_scale.h"
#include "chart/chart_series.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zelora {
namespace {

// A fixed offset with no daylight-saving rules.
const QTimeZone kIstanbul(3 * 3600);

QDateTime istanbul(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kIstanbul);
}

struct AxisCase
{
    const char *name;
    double lowest;
    double highest;
    std::vector<double> ticks;
    std::vector<QString> labels; // as the gold row writes them
};

TEST(ChartScale, PriceAxisHoldsTheRangeWithRoundTicks)
{
    // Each case gives the expected ticks and labels for a lowest and highest price, e.g. 5790.12
    // to 5830.55 takes a step of 10 from 5790 to 5830.
    const AxisCase cases[] = {
        {"a day of gold",
         5790.12,
         5830.55,
         {5790, 5800, 5810, 5820, 5830},
         {"5.790,00", "5.800,00", "5.810,00", "5.820,00", "5.830,00"}},
        // Between two round prices of the coarser step (5.750 and 5.850): one label said nothing.
        {"a day of gold with its buy line",
         5756.5,
         5836.35,
         {5760, 5780, 5800, 5820, 5840},
         {"5.760,00", "5.780,00", "5.800,00", "5.820,00", "5.840,00"}},
        {"a few kuruş",
         5799.9,
         5800.1,
         {5799.9, 5800, 5800.1},
         {"5.799,90", "5.800,00", "5.800,10"}},
        {"one point, a flat day",
         5800,
         5800,
         {5780, 5800, 5820},
         {"5.780,00", "5.800,00", "5.820,00"}},
        {"over 100.000",
         123456.78,
         125000,
         {123500, 124000, 124500, 125000},
         {"123.500,00", "124.000,00", "124.500,00", "125.000,00"}},
        {"a currency",
         38.1234,
         38.1975,
         {38.12, 38.14, 38.16, 38.18, 38.2},
         {"38,12", "38,14", "38,16", "38,18", "38,20"}},
        {"a flat currency", 38.2, 38.2, {38.1, 38.2, 38.3}, {"38,10", "38,20", "38,30"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PriceAxis axis = priceAxis(c.lowest, c.highest);
        // The axis is strictly wider than the data, even when lowest equals highest.
        EXPECT_LT(axis.low, c.lowest);
        EXPECT_GT(axis.high, c.highest);
        ASSERT_EQ(axis.ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            // Relative tolerance for ticks over 1 and absolute below, e.g. 123500 allows
            // 0.0001235.
            EXPECT_NEAR(axis.ticks[i], c.ticks[i], 1e-9 * std::max(1.0, c.ticks[i]));
            EXPECT_EQ(priceText("GLDGR", axis.ticks[i]), c.labels[i]);
        }
    }
    // Any range that is not flat, wherever it falls between round prices: two to five ticks, all
    // on the axis.
    for (const double price : {0.0123, 0.98, 38.2, 999.5, 5800.0, 123456.78}) {
        for (const double width : {0.0001, 0.013, 0.07, 0.31, 0.5, 0.99, 1.0, 1.7, 4.1, 9.3}) {
            // width is in percent, e.g. 0.0001 % of 5800.0 is a range of 0.0058.
            const double highest = price * (1 + width / 100);
            const PriceAxis axis = priceAxis(price, highest);
            SCOPED_TRACE(std::to_string(price) + " to " + std::to_string(highest));
            EXPECT_GE(axis.ticks.size(), 2u);
            EXPECT_LE(axis.ticks.size(), 5u);
            for (const double tick : axis.ticks) {
                EXPECT_GE(tick, axis.low);
                EXPECT_LE(tick, axis.high);
            }
        }
    }
    // No points: an axis without ticks, nothing to label.
    const PriceAxis none = priceAxis(INFINITY, -INFINITY);
    EXPECT_TRUE(none.ticks.empty());
    EXPECT_LT(none.low, none.high);
}

struct TickCase
{
    ChartRange range;
    std::vector<QString> labels;
};

TEST(ChartScale, TimeTicksAreTurkishAndInsideTheRange)
{
    const QDateTime now = istanbul(2026, 12, 15, 14, 30); // a Tuesday
    // Day stops at 12:00 since 15:00 is past the span's end; Week runs from Wednesday through
    // today; Month mixes weekly ticks with the first of the month.
    const TickCase cases[] = {
        {ChartRange::Day, {"00:00", "03:00", "06:00", "09:00", "12:00"}},
        {ChartRange::Week, {"Çar", "Per", "Cum", "Cmt", "Paz", "Pzt", "Sal"}},
        {ChartRange::Month, {"22 Kas", "29 Kas", "1 Ara", "8 Ara", "15 Ara"}},
        {ChartRange::Year,
         {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rangeTabText(c.range).toStdString());
        const TimeSpan span = chartSpan(c.range, now);
        const auto ticks = timeTicks(c.range, span, kIstanbul);
        std::vector<QString> labels;
        for (const auto &tick : ticks) {
            labels.push_back(tick.label);
            // Ticks lie in the half-open span [fromUtc, toUtc).
            EXPECT_GE(tick.utcSeconds, span.fromUtc);
            EXPECT_LT(tick.utcSeconds, span.toUtc);
        }
        EXPECT_EQ(labels, c.labels);
    }
    // The Day span starts at local midnight.
    EXPECT_EQ(chartSpan(ChartRange::Day, now).fromUtc,
              istanbul(2026, 12, 15, 0).toSecsSinceEpoch());
}

TEST(ChartScale, MomentsAreNamedAsTheRangeNeeds)
{
    const std::int64_t at = istanbul(2026, 12, 14, 9, 14).toSecsSinceEpoch(); // a Monday
    EXPECT_EQ(momentText(ChartRange::Day, at, kIstanbul), "09:14");
    EXPECT_EQ(momentText(ChartRange::Week, at, kIstanbul), "Pzt 09:14");
    EXPECT_EQ(momentText(ChartRange::Month, at, kIstanbul), "14 Ara 09:14");
    EXPECT_EQ(momentText(ChartRange::Year, at, kIstanbul), "14 Ara");
    // (5816.78 - 5793) / 5793 is 0.4105 %, which rounds to 0,41 with a plus sign.
    EXPECT_EQ(changeText(5793, 5816.78), "+0,41 %");
    EXPECT_EQ(changeText(5816.78, 5793), "-0,41 %");
    // 0.01 / 5800 is 0.00017 %, which rounds to 0,00 and takes no sign.
    EXPECT_EQ(changeText(5800, 5800.01), "0,00 %");
    // A zero base gives empty text instead of a division by zero.
    EXPECT_EQ(changeText(0, 5), "");
}

TEST(ChartSeries, DecimationKeepsTheShapeOfHalfAMillionPoints)
{
    const TimeSpan span {0, 500000 * 60};
    std::vector<HistoryPoint> points;
    // A fixed seed makes the random walk the same on every run.
    std::mt19937 random(3);
    double price = 5000;
    for (std::int64_t i = 0; i < 500000; ++i) {
        price += std::uniform_real_distribution<double>(-1, 1)(random);
        // Sell is always set; buy is 20 below it, or NaN on every seventh point.
        points.push_back({i * 60, i % 7 == 0 ? NAN : price - 20, price});
    }
    const auto samples = decimate(points, PriceSide::Sell, span, 600);
    // At most four samples per column, 600 times 4.
    EXPECT_LE(samples.size(), 2400u);
    const auto stats = seriesStats(points, PriceSide::Sell);
    ASSERT_TRUE(stats);
    const auto [low, high] = std::minmax_element(
        samples.begin(), samples.end(), [](auto &a, auto &b) { return a.price < b.price; });
    // Decimation keeps the exact lowest and highest prices.
    EXPECT_EQ(low->price, stats->lowest.price);
    EXPECT_EQ(high->price, stats->highest.price);
    EXPECT_EQ(samples.front().utcSeconds, 0);
    // The last sample is the last point's sell price.
    EXPECT_EQ(samples.back().price, points.back().sell);
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end(),
                               [](auto &a, auto &b) { return a.utcSeconds < b.utcSeconds; }));
    // The buy side leaves out the points without a buy price.
    for (const auto &sample : decimate(points, PriceSide::Buy, span, 600))
        ASSERT_FALSE(std::isnan(sample.price));
    // One point stays one sample, no points give none, and no points have no stats.
    EXPECT_EQ(decimate(std::span(points).first(1), PriceSide::Sell, span, 600).size(), 1u);
    EXPECT_TRUE(decimate({}, PriceSide::Sell, span, 600).empty());
    EXPECT_FALSE(seriesStats({}, PriceSide::Sell));
}

} // namespace
} // namespace zelora
