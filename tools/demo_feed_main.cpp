// zelora-demo-feed: serves made-up, randomly drifting quotes on loopback for the widget to show.
#include "tools/demo_feed_routes.h"
#include "tools/demo_http_server.h"
#include "tools/demo_price_model.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <cstdio>
#include <optional>

namespace {

// Used when --port is not given.
constexpr quint16 kDefaultPort = 18080;
// Exit code for a bad command line, kept apart from the 1 returned when listening fails.
constexpr int kUsageError = 64;

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    // Flushing each line makes the log show up at once even when stdout is a pipe.
    std::fflush(stream);
}

std::optional<quint16> portOption(const QCommandLineParser &parser, const QCommandLineOption &port)
{
    // An absent option means the default. Zero is accepted, and the server then picks a free port.
    if (!parser.isSet(port))
        return kDefaultPort;
    bool isNumber = false;
    const uint value = parser.value(port).toUInt(&isNumber);
    // Text such as "-1" or "abc" fails toUInt, and 70000 is out of range, so both give nullopt.
    if (!isNumber || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

void logRequest(const QByteArray &requestLine, int status)
{
    // The connection passes an empty request line when it refuses an oversized head.
    const QString line = requestLine.isEmpty() ? QStringLiteral("(unreadable request)")
                                               : QString::fromLatin1(requestLine);
    printLine(stdout,
              QStringLiteral("%1 %2 -> %3")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")), line)
                  .arg(status));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelora-demo-feed"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a quote page with MADE-UP prices that drift randomly, for the Zelora widget.\n"
        "None of its prices are real."));
    parser.addHelpOption();
    const QCommandLineOption portOptionSpec(
        QStringLiteral("port"),
        QStringLiteral("Port on 127.0.0.1 to listen on (default 18080; 0 picks a free one)."),
        QStringLiteral("N"));
    parser.addOption(portOptionSpec);
    if (!parser.parse(QCoreApplication::arguments())) {
        printLine(stderr, parser.errorText());
        return kUsageError;
    }
    // showHelp prints the help and exits the process.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const std::optional<quint16> port = portOption(parser, portOptionSpec);
    if (!port) {
        printLine(stderr, QStringLiteral("--port needs a number from 0 to 65535"));
        return kUsageError;
    }

    // A fresh random value on each run, so each run's prices differ.
    zelora::DemoPriceModel model(QRandomGenerator::system()->generate64());
    zelora::DemoFeedRoutes routes(model, [] { return QDateTime::currentDateTime(); });
    // The handler holds routes by reference. The server is declared after routes, so it is
    // destroyed first and never calls a dead object.
    zelora::DemoHttpServer server(
        [&routes](const zelora::DemoRequest &request) { return routes.respond(request); });
    if (!server.listen(QHostAddress::LocalHost, *port)) {
        printLine(stderr,
                  QStringLiteral("zelora-demo-feed: cannot listen on 127.0.0.1:%1: %2")
                      .arg(*port)
                      .arg(server.errorString()));
        return 1;
    }
    // Every answered request is logged with the status it got.
    QObject::connect(&server, &zelora::DemoHttpServer::served, &logRequest);

    printLine(stdout,
              QStringLiteral("zelora-demo-feed: DEMO DATA - these prices are NOT real; they are "
                             "made up and drift randomly with every request."));
    printLine(stdout,
              QStringLiteral("zelora-demo-feed: listening on http://127.0.0.1:%1/ (quote page "
                             "/altin/, counter /swidget/zeloratakip.gif, about /; the public "
                             "sources' formats /public/Gold, /public/Currency, /today.json, "
                             "/kurlar/today.xml and /kurlar/YYYYMM/DDMMYYYY.xml)")
                  .arg(server.serverPort()));
    return QCoreApplication::exec();
}
