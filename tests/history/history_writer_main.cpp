// history_writer DIRECTORY SYMBOL COUNT: appends COUNT quotes of SYMBOL (buy 0, 1, ...) now, each
// with an old quote a trim will drop, and trims every few lines; the two-writer test runs two.
#include "history/history_file.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 64;
    zelora::HistoryFile history(arguments[1], [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const std::string symbol = arguments[2].toStdString();
    const int count = arguments[3].toInt();
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        // A minute apart, so that no two lines of a symbol share a minute.
        const QDateTime at = start.addSecs(60 * i);
        const zelora::HistoryQuote quotes[] = {{symbol, double(i), double(i) + 0.5}};
        history.append(at, quotes);
        const zelora::HistoryQuote old[] = {{"OLD", 1, 2}};
        history.append(at.addDays(-500), old);
        if (i % 10 == 9) {
            QEventLoop loop;
            QObject::connect(&history, &zelora::HistoryFile::trimFinished, &loop,
                             &QEventLoop::quit);
            history.trimInBackground(at);
            loop.exec();
        }
    }
    return 0;
}
