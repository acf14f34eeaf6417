/*
 * A translucent top-level window for one symbol, holding range tabs, a stats line, the plot and a
 * CSV button. showRange takes the span from the clock and waits out any running read. load then
 * reads and decimates the range on a pool thread at the plot's current width, and loadFinished
 * hands the result to the view and the stats line. Width changes during a read wait in
 * m_isReloadWanted. Export reads the span's quotes again in the background and writes them when
 * that read finishes.
 */
#include "chart/chart_window.h"

#include "chart/chart_csv.h"
#include "chart/chart_labels.h"
#include "chart/chart_painter.h"
#include "chart/chart_summary.h"
#include "quote/instrument_names.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace zelora {

ChartWindow::ChartWindow(HistoryFile &history, std::string symbol, Clock clock, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_symbol(std::move(symbol))
    , m_clock(std::move(clock))
    , m_data(std::make_shared<const ChartData>())
    , m_tabs(new QTabBar(this))
    , m_stats(new QLabel(this))
    , m_view(new ChartView(m_symbol, this))
    , m_export(new QPushButton(QStringLiteral("CSV olarak kaydet"), this))
{
    setWindowTitle(QStringLiteral("Zelora — ") + QString::fromStdString(instrumentName(m_symbol)));
    // The window is translucent, so paintEvent's rounded rectangle is the only background.
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
    palette.setColor(QPalette::Window, QColor(0x25, 0x25, 0x25));
    setPalette(palette);
    for (const ChartRange range : kChartRanges)
        m_tabs->addTab(rangeTabText(range));
    m_tabs->setAccessibleName(QStringLiteral("Aralık"));
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stats);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
    resize(640, 360);
    // The plot's width decides the first read's columns.
    layout->activate();
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int index) { showRange(kChartRanges.at(std::size_t(index))); });
    connect(m_export, &QPushButton::clicked, this, &ChartWindow::exportCsv);
    connect(&m_load, &QFutureWatcher<ChartData>::finished, this, &ChartWindow::loadFinished);
    connect(&m_exportRead, &QFutureWatcher<HistoryRead>::finished, this, &ChartWindow::writeExport);
    // Resizing reads again at the new width, without waiting for a read still running.
    connect(m_view, &ChartView::columnsChanged, this, [this] {
        if (m_isLoading)
            m_isReloadWanted = true;
        else
            load();
    });
    showRange(ChartRange::Day);
}

ChartWindow::~ChartWindow()
{
    // The reads keep nothing of ours; waiting only keeps the watchers from outliving their result.
    m_load.waitForFinished();
    m_exportRead.waitForFinished();
}

void ChartWindow::showRange(ChartRange range)
{
    m_range = range;
    // Otherwise setting the tab would emit currentChanged and call showRange again.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(
        int(std::find(kChartRanges.begin(), kChartRanges.end(), range) - kChartRanges.begin()));
    const QDateTime now = m_clock();
    // Times are labelled in the zone of the clock's now, kept together with the range read for it.
    m_zone = now.timeZone();
    m_span = chartSpan(range, now);
    // A range chosen while another loads: the newest choice wins when its read ends.
    m_load.cancel();
    // The previous read is waited out before the watcher is given the new one.
    m_load.waitForFinished();
    load();
}

void ChartWindow::load()
{
    m_isLoading = true;
    m_isReloadWanted = false;
    m_load.setFuture(
        QtConcurrent::run([&history = m_history, path = m_history.filePath().toStdString(),
                           symbol = m_symbol, span = m_span, columns = m_view->columns()] {
            ChartData data = loadChartData(path, symbol, span, columns);
            history.reportRead(data.state, data.damagedLines);
            return data;
        }));
}

void ChartWindow::loadFinished()
{
    // A canceled read's result is dropped; m_isLoading stays set for the read that replaced it.
    if (m_load.isCanceled())
        return;
    m_isLoading = false;
    m_data = std::make_shared<const ChartData>(m_load.result());
    m_view->setSeries(m_range, m_data, m_zone);
    m_stats->setText(statsText());
    // Export is offered only when the range has points.
    m_export->setEnabled(m_data->pointCount > 0);
    // A resize during the read loads again at the new width before loaded is emitted.
    if (m_isReloadWanted)
        load();
    else
        emit loaded();
}

QString ChartWindow::statsText() const
{
    const auto &stats = m_data->sellStats;
    if (!stats)
        return noDataText();
    QString text = QStringLiteral("En düşük %1   En yüksek %2   Şimdi %3")
                       .arg(priceText(m_symbol, stats->lowest.price),
                            priceText(m_symbol, stats->highest.price),
                            priceText(m_symbol, stats->latest.price));
    const QString change = changeText(stats->first.price, stats->latest.price);
    if (!change.isEmpty())
        text += QStringLiteral("   ") + change;
    return text;
}

void ChartWindow::exportCsv()
{
    const QString name = QString::fromStdString(m_symbol) + QLatin1Char('-') + rangeTabText(m_range)
        + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("CSV olarak kaydet"),
                                                      name, QStringLiteral("CSV (*.csv)"));
    // One export at a time: a file chosen while another export is still reading is ignored.
    if (path.isEmpty() || m_exportRead.isRunning())
        return;
    // The chart holds only what it draws: the quotes are read again, off this thread.
    m_exportPath = path;
    m_exportRead.setFuture(
        m_history.readInBackground(m_symbol, m_data->span.fromUtc, m_data->span.toUtc));
}

void ChartWindow::writeExport()
{
    if (!writeChartCsv(m_exportPath, m_exportRead.result().points, m_zone))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Dosya yazılamadı."));
}

void ChartWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys 1 to 4 pick the tabs in order, with no modifier other than the keypad's.
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        showRange(kChartRanges.at(std::size_t(key - Qt::Key_1)));
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ChartColors {}.panel);
    // Source mode writes the panel colour with its own alpha instead of blending it onto what was
    // there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace zelora
