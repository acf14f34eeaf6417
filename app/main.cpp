// Zelora's entry: picks the widget or one of the window-less modes from the command line.
#include "app/command_modes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The window-less modes must run without a display, so the kind of application object is
// chosen before Qt sees the command line.
bool needsWindowSystem(int argc, char **argv)
{
    // Every argument is scanned, including option values, so a value spelled like one of these
    // options also selects the window-less application.
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--read-page", "--once", "--help", "-h", "--version", "-v"}) {
            const size_t length = std::strlen(option);
            // The match is the whole option or the option followed by '='. "--once" and
            // "--read-page=f" match; "--oncex" and "-hv" do not.
            if (std::strncmp(argv[i], option, length) == 0
                && (argv[i][length] == '\0' || argv[i][length] == '='))
                return false;
        }
    }
    return true;
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "zelora: %s\nTry 'zelora --help'.\n", qPrintable(message));
    return zelora::kExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("6.0"));
    // Held through the base class so both kinds of application share one lifetime to the end of
    // main.
    std::unique_ptr<QCoreApplication> application;
    if (needsWindowSystem(argc, argv)) {
        application = std::make_unique<QApplication>(argc, argv);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelora"));
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Euro, dollar and gold prices in Turkish lira."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption readPage(QStringLiteral("read-page"),
                                      QStringLiteral("Apply a saved page (- for stdin) to a fresh "
                                                     "board and print the board."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption once(
        QStringLiteral("once"),
        QStringLiteral("Refresh once without a window and print the board."));
    const QCommandLineOption snapshot(
        QStringLiteral("snapshot"),
        QStringLiteral("Write the window's pixels to a PNG file after "
                       "the first quote update, then exit."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Device pixel ratio of the snapshot."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({readPage, once, snapshot, scale});

    // Unknown options and missing option values end here with the usage exit code before any mode
    // starts.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // showHelp and showVersion exit the process themselves, so nothing below runs after them.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    // Counting the set flags as integers rejects any two of the three modes given together, for
    // example --once with --snapshot.
    if (int(parser.isSet(readPage)) + int(parser.isSet(once)) + int(parser.isSet(snapshot)) > 1)
        return usageError(QStringLiteral("--read-page, --once and --snapshot exclude each other"));

    if (parser.isSet(readPage))
        return zelora::runReadPage(parser.value(readPage));
    if (parser.isSet(once))
        return zelora::runOnce();
    if (parser.isSet(snapshot)) {
        bool valid = false;
        const double factor = parser.value(scale).toDouble(&valid);
        // A value that is not a number or lies outside [0.5, 8] is refused. "3" gives factor 3;
        // "0.4" and "x" are both usage errors.
        if (!valid || factor < 0.5 || factor > 8)
            return usageError(QStringLiteral("--scale takes a number from 0.5 to 8"));
        return zelora::runSnapshot(parser.value(snapshot), factor);
    }
    // isSet is true only when --scale was typed, so its default of 1 never triggers this refusal.
    if (parser.isSet(scale))
        return usageError(QStringLiteral("--scale goes with --snapshot"));
    // With no mode option the window starts, which needs the QApplication chosen above.
    return zelora::runWidget();
}
