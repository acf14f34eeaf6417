// The plot of a chart window: paints the loaded series and lets the arrow keys walk its points,
// each said to screen readers as its time and price.
#pragma once

#include "chart/chart_data.h"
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

    // A loaded range, times shown in `zone`.
    void setSeries(ChartRange range, std::shared_ptr<const ChartData> data, const QTimeZone &zone);
    // The plot's width in pixel columns, which a range is decimated to.
    int columns() const;
    // The width the shown lines were decimated to: columns() again once a resize is read.
    int loadedColumns() const { return m_data->columns; }
    // The points the arrow keys walk (ChartData::steps).
    std::size_t stepCount() const { return m_data->steps.size(); }
    // The walked point; none before the first arrow key.
    std::optional<std::size_t> focusedStep() const { return m_focused; }
    // The accessible name: the summary, then the walked point's time and prices.
    QString summary() const { return m_summary; }

signals:
    // The plot's width changed from the one the shown range was decimated to: the range wants
    // loading again; until then the lines drawn are stretched to the new width.
    void columnsChanged();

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
    QTimeZone m_zone;
    std::shared_ptr<const ChartData> m_data;
    ChartPicture m_picture;
    std::optional<std::size_t> m_focused;
    QString m_summary;
};

} // namespace zelora
