// The price history joined to the board window: it records each update, opens one chart window per
// instrument where the user last put one, and draws the last day of a price for its hint.
#pragma once

#include "app/history_recorder.h"
#include "history/history_file.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

namespace zelora {

class BoardOwner;
class ChartWindow;
class SettingsModel;

class PriceHistory final : public QObject
{
    Q_OBJECT
public:
    // directory: see historyDirectory(). settings: where a moved chart window left its place;
    // none for a window without settings. Until a chart is moved, charts open centred on the
    // screen of `anchor` (the board window).
    PriceHistory(BoardOwner &board, const QWidget &anchor, const QString &directory,
                 SettingsModel *settings, RefreshClock clock = std::chrono::system_clock::now,
                 QObject *parent = nullptr);
    // Closes the open chart windows: they read the history this object owns.
    ~PriceHistory() override;

    HistoryFile &file() { return m_file; }

    // Shows the instrument's chart window, or raises the one already open.
    ChartWindow &openChart(const std::string &symbol);
    // The instrument's open chart window, if any.
    ChartWindow *chartWindow(const std::string &symbol) const;

    // The last 24 hours of the instrument as a small line of `size` logical pixels at `scale`,
    // read from the end of the file now; a null image with fewer than two points.
    QImage lastDayPicture(const std::string &symbol, QSize size, qreal scale) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDateTime now() const;
    QPoint placeFor(const QWidget &chart) const;

    const QWidget &m_anchor;
    HistoryFile m_file;
    HistoryRecorder m_recorder;
    SettingsModel *m_settings;
    RefreshClock m_clock;
    std::map<std::string, QPointer<ChartWindow>> m_charts;
    // Where each open chart window was put, to tell a move by the user from none at its close.
    std::map<const QObject *, QPoint> m_openedAt;
};

} // namespace zelora
