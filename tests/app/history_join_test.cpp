// The price history joined to a real board window on loopback sites: what the updates record, the
// chart it draws from that, and the ways a chart is opened.
#include "app/history_join.h"
#include "chart/chart_view.h"
#include "chart/chart_window.h"
#include "scene/td2_object.h"
#include "scene/td2_scene.h"
#include "settings/settings_model.h"
#include "tests/app/clocked_form.h"
#include "tests/support/file_bytes.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

// Generous: each wait is for a read of a few lines on a worker, on a machine shared by builds.
constexpr int kWaitMs = 30000;

// The three rows' records as the site writes them; gold's buy and sell as given.
test::Reply pageWithGold(const char *buy, const char *sell)
{
    // The page lists the rows in the order EURTRY, USDTRY, GLDGR; only gold's two prices change
    // from call to call.
    const std::string page
        = std::string("<script>var $altinData = ["
                      "{\"sembolkisa\":\"EURTRY\",\"alis\":\"50.1000\",\"satis\":\"50.2000\","
                      "\"yuzdedegisim\":\"0\"},"
                      "{\"sembolkisa\":\"USDTRY\",\"alis\":\"38.1234\",\"satis\":\"38.1975\","
                      "\"yuzdedegisim\":\"0\"},"
                      "{\"sembolkisa\":\"GLDGR\",\"alis\":\"")
        + buy + "\",\"satis\":\"" + sell + "\",\"yuzdedegisim\":\"0.5\"}];</script>";
    // A single scripted answer: a successful reply carrying the page.
    return {test::send(test::okReply(page))};
}

// Builds a local wall-clock time on a fixed day, so the chart's day and its shown times, such as
// 09:14, are in the machine's zone.
std::chrono::system_clock::time_point at(int hour, int minute, int second = 0)
{
    const QDateTime local(QDate(2026, 12, 15), QTime(hour, minute, second));
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

// Adds to the clocked board window a HistoryJoin that writes under a temporary state directory and
// reads the same now that the test moves.
class HistoryJoinTest : public test::ClockedFormTest
{
protected:
    void SetUp() override
    {
        test::ClockedFormTest::SetUp();
        // The join is made after the base SetUp, because it needs the form; its clock lambda reads
        // now on every call, so each move of now takes effect.
        join = std::make_unique<HistoryJoin>(*form, state.path(), [this] { return now; });
        // Shown and exposed because the menu and double-click tests press on the scene.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The file the join writes, which the day test reads as raw bytes.
    QString historyPath() const { return state.path() + QStringLiteral("/history.tsv"); }

    // The chart shown for the row, once its first range has been read.
    ChartWindow *shownChart(const std::string &symbol)
    {
        // Null when no chart window is open for the symbol.
        ChartWindow *window = join->history().chartWindow(symbol);
        if (!window)
            return nullptr;
        // Only a window that is still reading its first range is waited for; a wait that times out
        // is recorded as a failure, but the window is still returned.
        if (window->isLoading()) {
            QSignalSpy loaded(window, &ChartWindow::loaded);
            EXPECT_TRUE(loaded.wait(kWaitMs));
        }
        return window;
    }

    int openCharts() const
    {
        int count = 0;
        // Counts visible top-level chart windows, each adding 0 or 1; a hidden one is not counted.
        for (QWidget *window : QApplication::topLevelWidgets())
            count += qobject_cast<ChartWindow *>(window) && window->isVisible();
        return count;
    }

    QPoint centreOf(const char *name) const
    {
        // Looks up a scene object by name and takes its centre in scene coordinates, where the
        // presses land.
        return form->object(QString::fromLatin1(name))->sceneRect().center().toPoint();
    }

    QTemporaryDir state;
    std::unique_ptr<HistoryJoin> join;
};

// Seven updates: the failed one, the unreadable one and the repeat in the same minute add nothing,
// so four updates of three rows each are written, plus one more line.
TEST_F(HistoryJoinTest, ADayOfUpdatesIsChartedExactlyAndARestartKeepsIt)
{
    const struct
    {
        std::chrono::system_clock::time_point when;
        test::Reply reply;
    } day[] = {
        {at(9, 0), pageWithGold("5770", "5793")},
        {at(9, 14), pageWithGold("5768.50", "5790.12")},
        {at(10, 0), {test::send(test::notFoundReply())}}, // a failed update
        {at(11, 0), {test::send(test::okReply("<html>Piyasalar kapal\xc4\xb1</html>"))}},
        {at(13, 2), pageWithGold("5810", "5830.55")},
        {at(13, 2, 40), pageWithGold("5810", "5830.55")}, // the same prices in the same minute
        {at(17, 0), pageWithGold("5795.40", "5816.78")},
    };
    for (const auto &update : day) {
        // now is set before each update so that the join stamps that update's records with this
        // time.
        now = update.when;
        ASSERT_NO_FATAL_FAILURE(this->update(update.reply));
    }
    const QByteArray file = test::fileBytes(historyPath());
    EXPECT_EQ(file.count('\n'), 1 + 4 * 3) << file.toStdString();
    // The buy price 5768.50 is stored as 5768.5, without the trailing zero.
    EXPECT_TRUE(file.contains("\tGLDGR\t5768.5\t5790.12\n")) << "the prices as read";
    EXPECT_TRUE(file.contains("\tUSDTRY\t38.1234\t38.1975\n"));

    // Low 5790.12 at 09:14 and high 5830.55 at 13:02; now is the last sell, 5816.78. The change is
    // measured from the first sell: (5816.78 - 5793) / 5793 = 0.41 %.
    const QString summary = QStringLiteral(
        "Altın satış, bugün: en düşük 5.790,12 (09:14), en yüksek 5.830,55 (13:02), şimdi "
        "5.816,78, günün değişimi +0,41 %");
    // The chart is drawn half an hour after the last update, still on the same day.
    now = at(17, 30);
    join->history().openChart("GLDGR");
    ChartWindow *chart = shownChart("GLDGR");
    ASSERT_NE(chart, nullptr);
    // Four points, one for each update that was recorded: 09:00, 09:14, 13:02 and 17:00.
    EXPECT_EQ(chart->pointCount(), 4u);
    EXPECT_EQ(chart->view().summary(), summary);

    // The join was made from *form, so it goes before the form does; SetUp then builds a new
    // window on the same servers.
    join.reset(); // a restart: the window and its history go, the file stays
    form.reset();
    test::ClockedFormTest::SetUp();
    // The new join reads only the file in the same state directory, and the same summary must come
    // back from it.
    join = std::make_unique<HistoryJoin>(*form, state.path(), [this] { return now; });
    join->history().openChart("GLDGR");
    chart = shownChart("GLDGR");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->view().summary(), summary);
}

// The chart entry opens the row under a right press, or the first row when the Menu key is used,
// with one window per instrument.
TEST_F(HistoryJoinTest, GrafikChartsTheRowOfTheMenuOneWindowPerInstrument)
{
    QMenu *menu = form->popupMenu();
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    // Only entries 2 to 4 are checked; the first two are left as they are.
    EXPECT_EQ(entries.mid(2, 3),
              QStringList({QStringLiteral("Güncelle"), QStringLiteral("Grafik"),
                           QStringLiteral("Ayarlar\u2026")}));

    const struct
    {
        const char *how;
        std::function<void()> openMenu;
        std::string symbol;
        QString title;
    } cases[] = {
        {"a right press on the dollar's sell price",
         [&] { QTest::mousePress(form->scene(), Qt::RightButton, {}, centreOf("UsdSellText")); },
         "USDTRY", QStringLiteral("Zelora — Dolar")},
        {"a right press on gold's symbol",
         [&] { QTest::mousePress(form->scene(), Qt::RightButton, {}, centreOf("GoldSymbolText")); },
         "GLDGR", QStringLiteral("Zelora — Altın")},
        {"the Menu key: the first row", [&] { QTest::keyClick(form.get(), Qt::Key_Menu); },
         "EURTRY", QStringLiteral("Zelora — Euro")},
    };
    for (const auto &c : cases) {
        c.openMenu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs)) << c.how;
        // The action is triggered directly; the menu is then hidden and the right button released,
        // so the next case starts with no button held.
        join->chartMenuItem()->trigger();
        menu->hide();
        QTest::mouseRelease(form->scene(), Qt::RightButton);
        ChartWindow *chart = shownChart(c.symbol);
        ASSERT_NE(chart, nullptr) << c.how;
        EXPECT_EQ(chart->windowTitle(), c.title) << c.how;
        EXPECT_TRUE(chart->isVisible()) << c.how;
    }
    // Three symbols, so three windows.
    EXPECT_EQ(openCharts(), 3);

    // A second request raises the open window instead of making another.
    ChartWindow *dollar = join->history().chartWindow("USDTRY");
    // A press on the dollar's buy price, another field of the same row, must find the window that
    // is already open.
    QTest::mousePress(form->scene(), Qt::RightButton, {}, centreOf("UsdBuyText"));
    join->chartMenuItem()->trigger();
    menu->hide();
    QTest::mouseRelease(form->scene(), Qt::RightButton);
    EXPECT_EQ(join->history().chartWindow("USDTRY"), dollar);
    EXPECT_EQ(openCharts(), 3);

    // Escape closes it; the next request opens a new one.
    QTest::keyClick(dollar, Qt::Key_Escape);
    // Waited for instead of checked at once, so the history has had time to drop the closed
    // window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !join->history().chartWindow("USDTRY"); }, kWaitMs));
    EXPECT_EQ(openCharts(), 2);
}

// A double click on a price opens that row's chart, a double click on a symbol opens nothing, and
// Enter on a focused price opens its chart.
TEST_F(HistoryJoinTest, ADoubleClickOnAPriceOrEnterOnAFocusedOneOpensItsChart)
{
    QTest::mouseDClick(form->scene(), Qt::LeftButton, {}, centreOf("UsdBuyText"));
    ASSERT_NE(shownChart("USDTRY"), nullptr);
    // Only the dollar's chart is open; the euro row was not touched.
    EXPECT_EQ(shownChart("EURTRY"), nullptr);

    // Not on a price: the symbol's text opens nothing.
    QTest::mouseDClick(form->scene(), Qt::LeftButton, {}, centreOf("EurSymbolText"));
    EXPECT_EQ(join->history().chartWindow("EURTRY"), nullptr);

    // Focus is put on the gold sell price directly, without Tab.
    form->scene()->setFocusObject(form->object(QStringLiteral("GoldSellText")));
    QTest::keyClick(form->scene(), Qt::Key_Return);
    ASSERT_NE(shownChart("GLDGR"), nullptr);
    // The dollar's chart and gold's chart.
    EXPECT_EQ(openCharts(), 2);
}

// A price's hint picture needs at least two points from the last 24 hours.
TEST_F(HistoryJoinTest, APriceHintShowsTheLastDayFromTwoPointsOn)
{
    const TD2Object &gold = *form->object(QStringLiteral("GoldSellText"));
    now = at(9, 0);
    ASSERT_NO_FATAL_FAILURE(update(pageWithGold("5770", "5793")));
    // A single update gives a single point, so there is no picture.
    EXPECT_TRUE(form->scene()->hintPicture(gold).isNull()) << "one point draws no line";
    now = at(12, 0);
    ASSERT_NO_FATAL_FAILURE(update(pageWithGold("5810", "5830.55")));
    const QImage picture = form->scene()->hintPicture(gold);
    ASSERT_FALSE(picture.isNull());
    // Counts every pixel that is not fully transparent.
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0;
    // More drawn pixels than the picture is wide points to a line that crosses it.
    EXPECT_GT(drawn, picture.width()) << "a line across the picture";
    // The status field is no price, so it has no hint picture.
    EXPECT_TRUE(form->scene()->hintPicture(*form->object(QStringLiteral("StatusText"))).isNull());
    // A day later, both points are older than 24 hours.
    now = at(12, 0) + std::chrono::hours(25);
    // now is 25 hours after the 12:00 point and 28 hours after the 09:00 one, so neither counts.
    EXPECT_TRUE(form->scene()->hintPicture(gold).isNull());
}

// The place of a moved chart window is kept; a chart never moved leaves the settings file as it
// was, byte for byte.
TEST(HistoryJoinSettings, AMovedChartOpensWhereItWasLeftAndAnUnmovedOneChangesNothing)
{
    // SettingsHome gives the window a settings file whose bytes can be read back; the reporter
    // keeps settings messages quiet.
    const test::SettingsHome home;
    QTemporaryDir state;
    SettingsReporter quiet;
    // The timers are stopped and no update is asked for, so the host given is never contacted
    // here.
    const auto makeForm = [&] {
        return test::makeBoardWindow({.host = QStringLiteral("127.0.0.1:9"),
                                      .settings = &home,
                                      .reporter = &quiet,
                                      .timersStopped = true});
    };
    auto form = makeForm();
    QByteArray before;
    {
        HistoryJoin join(*form, state.path());
        // The opacity change, followed by a wait of twice the save delay, makes sure the file
        // exists before its bytes are taken.
        form->settings()->setOpacity(80); // something in the file to compare against
        QTest::qWait(SettingsModel::kSaveDelayMs * 2);
        before = home.bytes();
        ASSERT_FALSE(before.isEmpty());
        // A chart opened and closed without being moved.
        ChartWindow &chart = join.history().openChart("GLDGR");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.close();
    }
    QTest::qWait(SettingsModel::kSaveDelayMs * 2);
    // The file stays byte for byte as it was, and no chart position is stored.
    EXPECT_EQ(home.bytes(), before);
    EXPECT_FALSE(form->settings()->chartPosition());

    const QPoint place(123, 87);
    {
        HistoryJoin join(*form, state.path());
        ChartWindow &chart = join.history().openChart("GLDGR");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        // The new place is waited for before closing, so that the close sees the moved position.
        chart.move(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pos() == place; }, kWaitMs));
        chart.close();
    }
    // The position reaches the settings when the chart closes, before the window itself saves.
    EXPECT_EQ(form->settings()->chartPosition(), place);
    // Destroying the window writes the settings file; the new window reads it back.
    form.reset(); // saves
    form = makeForm();
    HistoryJoin join(*form, state.path());
    // A different symbol opens at the same place, so one position serves every chart.
    ChartWindow &chart = join.history().openChart("USDTRY");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    EXPECT_EQ(chart.pos(), place);
}

} // namespace
