#include "app/price_history.h"

#include "app/board_owner.h"
#include "chart/chart_window.h"
#include "chart/sparkline.h"
#include "history/history_read.h"
#include "settings/settings_model.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <cstdio>

namespace zelora {
namespace {

void reportOnStderr(const QString &message)
{
    std::fprintf(stderr, "zelora: %s\n", qUtf8Printable(message));
}

} // namespace

PriceHistory::PriceHistory(BoardOwner &board, const QWidget &anchor, const QString &directory,
                           SettingsModel *settings, RefreshClock clock, QObject *parent)
    : QObject(parent)
    , m_anchor(anchor)
    , m_file(directory, reportOnStderr)
    , m_recorder(board, m_file, clock)
    , m_settings(settings)
    , m_clock(std::move(clock))
{ }

PriceHistory::~PriceHistory()
{
    for (auto &[symbol, window] : m_charts)
        delete window.data();
}

QDateTime PriceHistory::now() const
{
    const auto msecs
        = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(msecs.count());
}

ChartWindow *PriceHistory::chartWindow(const std::string &symbol) const
{
    const auto open = m_charts.find(symbol);
    return open == m_charts.end() ? nullptr : open->second.data();
}

ChartWindow &PriceHistory::openChart(const std::string &symbol)
{
    if (ChartWindow *open = chartWindow(symbol)) {
        open->raise();
        open->activateWindow();
        return *open;
    }
    // No parent: a chart stays open and on screen of its own when the board is minimized.
    auto *window = new ChartWindow(m_file, symbol, [this] { return now(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Placed by us, not by the desktop, so that a chart never moved is found where it opened at
    // its close and leaves the settings as they were.
    const std::optional<QPoint> place = m_settings ? m_settings->chartPosition() : std::nullopt;
    window->move(place.value_or(placeFor(*window)));
    window->installEventFilter(this);
    m_charts[symbol] = window;
    window->show();
    m_openedAt[window] = window->pos();
    return *window;
}

QPoint PriceHistory::placeFor(const QWidget &chart) const
{
    const QScreen *screen = m_anchor.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), chart.size());
    QRect frame(QPoint(0, 0), chart.size());
    frame.moveCenter(area.center());
    return frame.topLeft();
}

// A chart window that the user moved leaves its place to the next one; one never moved leaves
// the settings as they were.
bool PriceHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        const auto opened = m_openedAt.find(watched);
        auto *window = qobject_cast<QWidget *>(watched);
        if (opened != m_openedAt.end() && window) {
            if (m_settings && window->pos() != opened->second)
                m_settings->setChartPosition(window->pos());
            m_openedAt.erase(opened);
        }
    }
    return QObject::eventFilter(watched, event);
}

QImage PriceHistory::lastDayPicture(const std::string &symbol, QSize size, qreal scale) const
{
    const std::int64_t nowUtc = m_clock().time_since_epoch() / std::chrono::seconds(1);
    const HistoryRead read
        = readRecentHistory(m_file.filePath().toStdString(), symbol, nowUtc - 86400, nowUtc + 1);
    if (read.points.size() < 2)
        return {};
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // In the hint's own text colour: the hint's background is the desktop's.
    paintSparkline(painter, QRectF(QPointF(0, 0), QSizeF(size)), read.points,
                   QToolTip::palette().color(QPalette::ToolTipText), 1.5);
    return picture;
}

} // namespace zelora
