/*
 * Draws one loaded range and lets the keyboard walk its points. setSeries stores the shared data
 * and summary, then rebuild copies the lines into the picture and derives the axis, price labels
 * and time ticks. placeFocus then marks the walked point and schedules a repaint. Keys move the
 * walked index through focusStep, which also renames the widget for screen readers. A resize only
 * signals that the data should be loaded again at the new width.
 */
#include "chart/chart_view.h"

#include "chart/chart_labels.h"
#include "chart/chart_summary.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zelora {

ChartView::ChartView(std::string symbol, QWidget *parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_data(std::make_shared<const ChartData>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 160);
    m_picture.emptyText = noDataText();
}

int ChartView::columns() const
{
    const QRectF lineFrame = chartLineFrame(chartFrame(QRectF(rect())));
    // At least one column, and a fractional width rounds up so the last partial pixel still gets
    // samples.
    return std::max(1, int(std::ceil(lineFrame.width())));
}

void ChartView::setSeries(ChartRange range, std::shared_ptr<const ChartData> data,
                          const QTimeZone &zone)
{
    m_range = range;
    m_data = std::move(data);
    m_zone = zone;
    // A new series drops the walked point, since its index belonged to the old steps.
    m_focused.reset();
    m_summary = statsSummary(m_symbol, PriceSide::Sell, range, m_data->sellStats, zone);
    setAccessibleName(m_summary);
    rebuild();
}

void ChartView::rebuild()
{
    m_picture.span = m_data->span;
    m_picture.sell = m_data->sell;
    m_picture.buy = m_data->buy;
    // Both lines share one axis; with no samples the bounds stay infinite, and priceAxis returns
    // its default axis without ticks.
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const auto *line : {&m_picture.sell, &m_picture.buy}) {
        for (const ChartSample &sample : *line) {
            lowest = std::min(lowest, sample.price);
            highest = std::max(highest, sample.price);
        }
    }
    m_picture.axis = priceAxis(lowest, highest);
    m_picture.priceLabels.clear();
    for (const double tick : m_picture.axis.ticks)
        m_picture.priceLabels.push_back(priceText(m_symbol, tick));
    m_picture.ticks = timeTicks(m_range, m_data->span, m_zone);
    placeFocus();
}

void ChartView::placeFocus()
{
    m_picture.focused.reset();
    if (m_focused) {
        const HistoryPoint &point = m_data->steps[*m_focused];
        // The mark sits on the sell price, or on the buy price when the point has no sell.
        const double price = std::isnan(point.sell) ? point.buy : point.sell;
        m_picture.focused = ChartSample {point.utcSeconds, price};
    }
    update();
}

void ChartView::focusStep(std::size_t step)
{
    if (m_data->steps.empty())
        return;
    // Indexes past the end stop at the last point, so Right and PageDown need no bound of their
    // own.
    m_focused = std::min(step, m_data->steps.size() - 1);
    placeFocus();
    // The name changes with the walked point, and a screen reader says the focused object's new
    // name: the time and prices, without the summary it has heard already.
    setAccessibleName(pointText(m_symbol, m_range, m_data->steps[*m_focused], m_zone));
    setAccessibleDescription(m_summary);
}

void ChartView::keyPressEvent(QKeyEvent *event)
{
    const std::size_t count = m_data->steps.size();
    const std::size_t last = count == 0 ? 0 : count - 1;
    const std::size_t page = std::max<std::size_t>(1, count / 10);
    // Before the first key the walk counts as being at the last point; Left and Right both start
    // there, and a page is a tenth of the points, at least one.
    const std::size_t at = m_focused.value_or(last);
    switch (event->key()) {
    case Qt::Key_Left:
        focusStep(m_focused ? (at > 0 ? at - 1 : 0) : last);
        return;
    case Qt::Key_Right:
        focusStep(m_focused ? at + 1 : last);
        return;
    case Qt::Key_PageUp:
        focusStep(at > page ? at - page : 0);
        return;
    case Qt::Key_PageDown:
        focusStep(at + page);
        return;
    case Qt::Key_Home:
        focusStep(0);
        return;
    case Qt::Key_End:
        focusStep(last);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Data with no columns asks for nothing; otherwise only a real change of width signals.
    if (m_data->columns > 0 && columns() != m_data->columns)
        emit columnsChanged();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChart(painter, QRectF(rect()), m_picture);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE, 0x80), 1, Qt::DotLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace zelora
