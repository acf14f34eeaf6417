// Zelora's entry: picks the widget or one of the window-less modes from the command line.
#include "app/command_modes.h"
#include "settings/settings_directory.h"
#include "zelora/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Options
{
    QCommandLineOption readPage {QStringLiteral("read-page"),
                                 QStringLiteral("Apply a saved page (- for stdin) to a fresh board "
                                                "and print the board."),
                                 QStringLiteral("FILE")};
    QCommandLineOption once {QStringLiteral("once"),
                             QStringLiteral("Refresh once without a window and print the board.")};
    QCommandLineOption snapshot {QStringLiteral("snapshot"),
                                 QStringLiteral("Write the window's pixels to a PNG file after the "
                                                "first quote update, then exit."),
                                 QStringLiteral("FILE.png")};
    QCommandLineOption scale {QStringLiteral("scale"),
                              QStringLiteral("Device pixel ratio of the snapshot."),
                              QStringLiteral("N"), QStringLiteral("1")};
};

// The window-less modes must run without a display, so the kind of application object is
// chosen before Qt sees the command line.
bool needsWindowSystem(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--read-page", "--once", "--help", "-h", "--version", "-v"}) {
            const size_t length = std::strlen(option);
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

int runMode(const QCommandLineParser &parser, const Options &options)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    const int modes = int(parser.isSet(options.readPage)) + int(parser.isSet(options.once))
        + int(parser.isSet(options.snapshot));
    if (modes > 1)
        return usageError(QStringLiteral("--read-page, --once and --snapshot exclude each other"));
    if (parser.isSet(options.scale) && !parser.isSet(options.snapshot))
        return usageError(QStringLiteral("--scale goes with --snapshot"));

    if (parser.isSet(options.readPage))
        return zelora::runReadPage(parser.value(options.readPage));
    if (parser.isSet(options.once))
        return zelora::runOnce();
    if (parser.isSet(options.snapshot)) {
        bool valid = false;
        const double factor = parser.value(options.scale).toDouble(&valid);
        if (!valid || factor < 0.5 || factor > 8)
            return usageError(QStringLiteral("--scale takes a number from 0.5 to 8"));
        return zelora::runSnapshot(parser.value(options.snapshot), factor);
    }
    return zelora::runWidget(zelora::settingsDirectory());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zelora::kZeloraVersion));
    // Wayland compositors match the window to its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELORA_APP_ID));
    std::unique_ptr<QCoreApplication> application;
    if (needsWindowSystem(argc, argv))
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Euro, dollar and gold prices in Turkish lira."));
    parser.addHelpOption();
    parser.addVersionOption();
    const Options options;
    parser.addOptions({options.readPage, options.once, options.snapshot, options.scale});
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    // When the mode returns, every fetch worker has ended: releasing one cancels its request and
    // waits the moment that takes. Only a name lookup that the system still blocks in may outlive them, on a thread that
    // touches nothing the exit tears down (fetch/name_lookup.cpp).
    return runMode(parser, options);
}
