// zelora-chart-picture: draws the chart window of one instrument from a history folder into a PNG,
// off-screen, for the README's picture.
//   zelora-chart-picture HISTORY_DIR SYMBOL NOW OUT.png
// NOW: the moment the ranges end at, ISO 8601 with its offset ("2026-12-15T17:30:00+03:00").
#include "chart/chart_window.h"
#include "history/history_file.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QDateTime now
        = arguments.size() == 5 ? QDateTime::fromString(arguments.at(3), Qt::ISODate) : QDateTime();
    if (!now.isValid()) {
        std::fprintf(stderr, "usage: zelora-chart-picture HISTORY_DIR SYMBOL NOW OUT.png\n");
        return 2;
    }
    zelora::HistoryFile history(arguments.at(1), [](const QString &message) {
        std::fprintf(stderr, "zelora-chart-picture: %s\n", qUtf8Printable(message));
    });
    zelora::ChartWindow window(history, arguments.at(2).toStdString(), [now] { return now; });
    QEventLoop loaded;
    QObject::connect(&window, &zelora::ChartWindow::loaded, &loaded, &QEventLoop::quit);
    // Generous: reading a day of one instrument takes milliseconds.
    QTimer::singleShot(30000, &loaded, &QEventLoop::quit);
    window.show();
    if (window.isLoading())
        loaded.exec();
    if (window.isLoading() || !window.grab().save(arguments.at(4))) {
        std::fprintf(stderr, "zelora-chart-picture: no picture written\n");
        return 1;
    }
    return 0;
}
