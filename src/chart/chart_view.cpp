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
    , m_points(std::make_shared<const std::vector<HistoryPoint>>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 160);
    m_picture.emptyText = noDataText();
}

void ChartView::setSeries(ChartRange range, TimeSpan span,
                          std::shared_ptr<const std::vector<HistoryPoint>> points,
                          const QTimeZone &zone)
{
    m_range = range;
    m_span = span;
    m_points = std::move(points);
    m_zone = zone;
    m_focused.reset();
    m_summary = chartSummary(m_symbol, PriceSide::Sell, range, *m_points, zone);
    setAccessibleName(m_summary);
    rebuild();
}

void ChartView::rebuild()
{
    const QRectF lineFrame = chartLineFrame(chartFrame(QRectF(rect())));
    const int columns = std::max(1, int(std::ceil(lineFrame.width())));
    m_picture.span = m_span;
    m_picture.sell = decimate(*m_points, PriceSide::Sell, m_span, columns);
    m_picture.buy = decimate(*m_points, PriceSide::Buy, m_span, columns);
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
    m_picture.ticks = timeTicks(m_range, m_span, m_zone);
    // Steps follow the drawn line; each sample is found back among the points by its time.
    const auto &walked = m_picture.sell.empty() ? m_picture.buy : m_picture.sell;
    m_steps.clear();
    for (const ChartSample &sample : walked) {
        const auto at = std::lower_bound(
            m_points->begin(), m_points->end(), sample.utcSeconds,
            [](const HistoryPoint &point, std::int64_t time) { return point.utcSeconds < time; });
        const auto index = std::size_t(at - m_points->begin());
        if (at != m_points->end() && (m_steps.empty() || m_steps.back() != index))
            m_steps.push_back(index);
    }
    if (m_focused && *m_focused >= m_steps.size())
        m_focused.reset();
    placeFocus();
}

void ChartView::placeFocus()
{
    m_picture.focused.reset();
    if (m_focused) {
        const HistoryPoint &point = (*m_points)[m_steps[*m_focused]];
        const double price = std::isnan(point.sell) ? point.buy : point.sell;
        m_picture.focused = ChartSample {point.utcSeconds, price};
    }
    update();
}

void ChartView::focusStep(std::size_t step)
{
    if (m_steps.empty())
        return;
    m_focused = std::min(step, m_steps.size() - 1);
    placeFocus();
    // The name changes with the walked point, and a screen reader says the focused object's new
    // name: the time and prices, without the summary it has heard already.
    setAccessibleName(pointText(m_symbol, m_range, (*m_points)[m_steps[*m_focused]], m_zone));
    setAccessibleDescription(m_summary);
}

void ChartView::keyPressEvent(QKeyEvent *event)
{
    const std::size_t last = m_steps.empty() ? 0 : m_steps.size() - 1;
    const std::size_t page = std::max<std::size_t>(1, m_steps.size() / 10);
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
    rebuild();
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
