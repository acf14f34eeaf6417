#include "chart/chart_summary.h"
#include "chart/chart_window.h"

#include "tests/support/file_bytes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace zelora {
namespace {

const QTimeZone kIstanbul(3 * 3600);

QDateTime istanbul(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), kIstanbul);
}

// A day of gold updates, written through the history as the widget writes them, plus one quote
// the day before (in the week, not in the day).
struct ChartWindowFixture : ::testing::Test
{
    QTemporaryDir directory;
    HistoryFile history {directory.path(), {}};
    const QDateTime now = istanbul(15, 17, 30);

    ChartWindowFixture()
    {
        const auto put = [&](QDateTime at, double buy, double sell) {
            const HistoryQuote quote[] = {{"GLDGR", buy, sell}, {"USDTRY", 38.1, 38.2}};
            history.append(at, quote);
        };
        put(istanbul(14, 12, 0), 5700, 5720);
        put(istanbul(15, 9, 0), 5770, 5793);
        put(istanbul(15, 9, 14), 5768.5, 5790.12);
        put(istanbul(15, 13, 2), 5810, 5830.55);
        put(istanbul(15, 17, 0), 5795.4, 5816.78);
    }
    void waitLoaded(ChartWindow &window)
    {
        QSignalSpy loaded(&window, &ChartWindow::loaded);
        // Generous: a read of a few lines on a worker, on a busy machine.
        if (window.isLoading()) {
            ASSERT_TRUE(loaded.wait(30000));
        }
    }
};

TEST_F(ChartWindowFixture, ShowsTheDayAndSaysItsSummary)
{
    ChartWindow window(history, "GLDGR", [this] { return now; });
    waitLoaded(window);
    EXPECT_EQ(window.windowTitle(), "Zelora — Altın");
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.pointCount(), 4u);
    EXPECT_EQ(window.view().accessibleName(),
              "Altın satış, bugün: en düşük 5.790,12 (09:14), en yüksek 5.830,55 (13:02), "
              "şimdi 5.816,78, günün değişimi +0,41 %");
    // A restart keeps it: another history object over the same directory reads the same.
    HistoryFile reopened(directory.path(), {});
    ChartWindow again(reopened, "GLDGR", [this] { return now; });
    waitLoaded(again);
    EXPECT_EQ(again.view().accessibleName(), window.view().accessibleName());
}

TEST_F(ChartWindowFixture, KeysChooseRangesWalkPointsAndClose)
{
    ChartWindow window(history, "GLDGR", [this] { return now; });
    window.show();
    waitLoaded(window);
    QTest::keyClick(&window, Qt::Key_2);
    EXPECT_EQ(window.range(), ChartRange::Week);
    waitLoaded(window);
    EXPECT_EQ(window.pointCount(), 5u);

    window.view().setFocus();
    QTest::keyClick(&window.view(), Qt::Key_Home);
    EXPECT_EQ(window.view().accessibleName(), "Pzt 12:00, satış 5.720,00, alış 5.700,00");
    QTest::keyClick(&window.view(), Qt::Key_Right);
    EXPECT_EQ(window.view().accessibleName(), "Sal 09:00, satış 5.793,00, alış 5.770,00");
    QTest::keyClick(&window.view(), Qt::Key_End);
    EXPECT_EQ(window.view().accessibleName(), "Sal 17:00, satış 5.816,78, alış 5.795,40");
    QTest::keyClick(&window.view(), Qt::Key_Right); // stays on the last
    EXPECT_EQ(window.view().focusedStep(), window.view().stepCount() - 1);
    EXPECT_TRUE(window.view().accessibleDescription().startsWith("Altın satış, son 7 gün:"));

    QTest::keyClick(&window, Qt::Key_4);
    waitLoaded(window);
    EXPECT_EQ(window.range(), ChartRange::Year);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The lines are decimated to the plot's width as it was read: a wider window reads again, and
// meanwhile still shows what it has.
TEST_F(ChartWindowFixture, AResizedWindowReadsItsRangeAgainAtTheNewWidth)
{
    ChartWindow window(history, "GLDGR", [this] { return now; });
    window.show();
    waitLoaded(window);
    EXPECT_EQ(window.view().loadedColumns(), window.view().columns());
    const int before = window.view().columns();
    QSignalSpy loaded(&window, &ChartWindow::loaded);
    window.resize(window.width() + 300, window.height());
    EXPECT_EQ(window.view().stepCount(), 4u);
    // Generous: a read of a few lines on a worker, on a busy machine.
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(window.view().columns(), before + 300);
    EXPECT_EQ(window.view().loadedColumns(), before + 300);
    EXPECT_EQ(window.pointCount(), 4u);
}

TEST_F(ChartWindowFixture, AnEmptyRangeSaysSo)
{
    ChartWindow window(history, "EURTRY", [this] { return now; });
    waitLoaded(window);
    EXPECT_EQ(window.view().accessibleName(), "Euro satış, bugün: Bu aralıkta veri yok");
    EXPECT_EQ(window.view().stepCount(), 0u);
}

} // namespace
} // namespace zelora
