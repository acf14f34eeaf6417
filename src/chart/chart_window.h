// The chart window of one instrument: "Zelora — <name>", the ranges "Gün", "Hafta", "Ay", "Yıl"
// (tabs or the keys 1–4), the range's lowest, highest, latest and change, the plot, and export.
#pragma once

#include "chart/chart_range.h"
#include "chart/chart_view.h"
#include "history/history_file.h"

#include <QFutureWatcher>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabBar;

namespace zelora {

class ChartWindow : public QWidget
{
    Q_OBJECT

public:
    // The moment the ranges end at, with the zone the times are shown in.
    using Clock = std::function<QDateTime()>;

    // Not modal; reads the history on a worker each time a range is chosen. `history` outlives it.
    ChartWindow(HistoryFile &history, std::string symbol, Clock clock, QWidget *parent = nullptr);
    ~ChartWindow() override;

    const std::string &symbol() const { return m_symbol; }
    ChartRange range() const { return m_range; }
    // Shows a range, reading it again (also the one shown: new quotes may have arrived).
    void showRange(ChartRange range);
    // A range is being read: its result has not been shown yet.
    bool isLoading() const { return m_isLoading; }
    ChartView &view() { return *m_view; }
    // How many quotes the shown range holds (the export writes them all, read again).
    std::size_t pointCount() const { return m_data->pointCount; }

signals:
    // A range has been read and drawn.
    void loaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void loadFinished();
    void exportCsv();
    void writeExport();
    QString statsText() const;

    HistoryFile &m_history;
    std::string m_symbol;
    Clock m_clock;
    ChartRange m_range = ChartRange::Day;
    TimeSpan m_span;
    QTimeZone m_zone;
    std::shared_ptr<const ChartData> m_data;
    QTabBar *m_tabs;
    QLabel *m_stats;
    ChartView *m_view;
    QPushButton *m_export;
    QFutureWatcher<ChartData> m_load;
    bool m_isLoading = false;
    bool m_isReloadWanted = false; // the plot's width changed while a read was running
    QFutureWatcher<HistoryRead> m_exportRead;
    QString m_exportPath;
};

} // namespace zelora
