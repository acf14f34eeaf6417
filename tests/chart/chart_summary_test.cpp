/*
 * Checks chartSummary and pointText, which put a series or a single point into Turkish words for a
 * range, and chartCsv, which writes points as CSV. The expected texts show that HistoryPoint holds
 * time, buy and sell in that order.
 */
#include "chart/chart_csv.h"
#include "chart/chart_summary.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>

namespace zelora {
namespace {

const QTimeZone kIstanbul(3 * 3600);

// Seconds since the epoch for a local time in the fixed UTC+3 zone.
std::int64_t at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), kIstanbul).toSecsSinceEpoch();
}

// A day of gold: it opened at 5.793,00, fell to 5.790,12 at 09:14, rose to 5.830,55 at 13:02 and
// stands at 5.816,78.
const std::vector<HistoryPoint> kGoldDay
    = {
        {at(15, 9, 0), 5770, 5793},       {at(15, 9, 14), 5768.5, 5790.12},
        {at(15, 11, 0), NAN, 5801},       {at(15, 13, 2), 5810, 5830.55},
        {at(15, 15, 0), 5800, 5830.55}, // the same high again: the first time is named
        {at(15, 17, 0), 5795.4, 5816.78},
};

TEST(ChartSummary, SaysTheChartInWords)
{
    // The change runs from the first sell, 5793, to the latest, 5816.78.
    EXPECT_EQ(chartSummary("GLDGR", PriceSide::Sell, ChartRange::Day, kGoldDay, kIstanbul),
              "Altın satış, bugün: en düşük 5.790,12 (09:14), en yüksek 5.830,55 (13:02), "
              "şimdi 5.816,78, günün değişimi +0,41 %");
    // The NaN buy is skipped; 5770 to 5795.4 is +0,44 %.
    EXPECT_EQ(chartSummary("GLDGR", PriceSide::Buy, ChartRange::Week, kGoldDay, kIstanbul),
              "Altın alış, son 7 gün: en düşük 5.768,50 (Sal 09:14), en yüksek 5.810,00 "
              "(Sal 13:02), şimdi 5.795,40, haftanın değişimi +0,44 %");
    // With a single point, lowest, highest and latest are the same and the change is zero.
    EXPECT_EQ(chartSummary("USDTRY", PriceSide::Sell, ChartRange::Month,
                           std::vector<HistoryPoint> {{at(1, 10, 0), 38.1, 38.1975}}, kIstanbul),
              "Dolar satış, son 30 gün: en düşük 38,1975 (1 Ara 10:00), en yüksek 38,1975 "
              "(1 Ara 10:00), şimdi 38,1975, ayın değişimi 0,00 %");
    EXPECT_EQ(chartSummary("GLDGR", PriceSide::Sell, ChartRange::Year, {}, kIstanbul),
              "Altın satış, son 365 gün: Bu aralıkta veri yok");
    EXPECT_EQ(pointText("GLDGR", ChartRange::Day, kGoldDay[1], kIstanbul),
              "09:14, satış 5.790,12, alış 5.768,50");
    // A NaN buy price leaves out the alış part.
    EXPECT_EQ(pointText("GLDGR", ChartRange::Day, kGoldDay[2], kIstanbul), "11:00, satış 5.801,00");
}

TEST(ChartCsv, WritesTheRangeAsRead)
{
    const std::vector<HistoryPoint> points
        = {{at(15, 9, 14), 5768.5, 5790.12}, {at(15, 11, 0), NAN, 123456.789}};
    // A NaN buy is an empty field, lines end in CRLF, and numbers keep a dot, unlike the labels.
    EXPECT_EQ(chartCsv(points, kIstanbul).toStdString(),
              "zaman,alış,satış\r\n"
              "2026-12-15T09:14:00+03:00,5768.5,5790.12\r\n"
              "2026-12-15T11:00:00+03:00,,123456.789\r\n");
}

} // namespace
} // namespace zelora
