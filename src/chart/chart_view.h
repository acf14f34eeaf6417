// The plot of a chart window: paints the loaded series and lets the arrow keys walk its points,
// each said to screen readers as its time and price.
#pragma once

#include "chart/chart_painter.h"
#include "chart/chart_range.h"
#include "history/history_read.h"

#include <QTimeZone>
#include <QWidget>

#include <memory>
#include <string>

namespace zelora {

class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(std::string symbol, QWidget *parent = nullptr);

    // A loaded range: `points` in time order, times shown in `zone`.
    void setSeries(ChartRange range, TimeSpan span,
                   std::shared_ptr<const std::vector<HistoryPoint>> points, const QTimeZone &zone);
    // The points the arrow keys walk: one per drawn sample of the sell line (of the buy line when
    // there is no sell price), so that a year of minutes takes as many steps as the plot is wide.
    std::size_t stepCount() const { return m_steps.size(); }
    // The walked point; none before the first arrow key.
    std::optional<std::size_t> focusedStep() const { return m_focused; }
    // The accessible name: the summary, then the walked point's time and prices.
    QString summary() const { return m_summary; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeFocus();
    void focusStep(std::size_t step);

    std::string m_symbol;
    ChartRange m_range = ChartRange::Day;
    TimeSpan m_span;
    QTimeZone m_zone;
    std::shared_ptr<const std::vector<HistoryPoint>> m_points;
    ChartPicture m_picture;
    std::vector<std::size_t> m_steps; // indices into *m_points
    std::optional<std::size_t> m_focused;
    QString m_summary;
};

} // namespace zelora
