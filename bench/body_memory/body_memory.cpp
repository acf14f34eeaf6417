// Peak memory of the widget when both the quote site and the counter service send large bodies:
// runs one snapshot of the real widget against a loopback server and prints the peak resident
// size (KiB) that the system recorded for it. body_memory.sh runs it beside a normal page and
// prints the difference.
#include "tests/support/scripted_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <sys/resource.h>

namespace {

using namespace zelora::test;
using namespace std::chrono_literals;

const std::string kNormalPage = "<html><script>var $altinData = ["
                                "{\"sembolkisa\":\"EURTRY\",\"alis\":\"4.1\",\"satis\":\"4.2\","
                                "\"yuzdedegisim\":\"0.2\"}];</script></html>";

// A body of `bytes` announced by its Content-Length, or with `bytes` 0 a body without end that
// runs until the reader gives up. Sent in pieces made on the fly: a child's peak counts the
// parent's pages it shares between fork and exec, so this process holds nothing large.
Reply largeReply(std::size_t bytes, char filler)
{
    const std::string head = bytes == 0
        ? okHeadUntilClose()
        : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n";
    return {send(head), endless(std::string(64 * 1024, filler))};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: body_memory ZELORA normal|endless|MIB\n");
        return 64;
    }
    const QString size = args.at(2);
    const std::size_t bytes = std::size_t(size.toDouble() * 1024 * 1024);

    ScriptedServer server({send(okReply(kNormalPage))});
    if (size != QLatin1String("normal")) {
        server.route("/swidget/", largeReply(bytes, 'c'));
        // The quote waits a little, so that both bodies are in flight at the same time.
        Reply quote = largeReply(bytes, 'p');
        quote.insert(quote.begin(), pause(300ms));
        server.route("/altin/", quote);
    }

    QTemporaryDir scratch;
    QProcess zelora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.path());
    for (const char *variable : {"ZELORA_QUOTE_HOST", "ZELORA_COUNTER_HOST", "ZELORA_SITE_HOST"})
        env.insert(QString::fromLatin1(variable), server.hostPort());
    zelora.setProcessEnvironment(env);
    zelora.start(args.at(1), {QStringLiteral("--snapshot"), scratch.filePath("board.png")});
    if (!zelora.waitForFinished(120000) || zelora.exitCode() != 0) {
        std::fprintf(stderr, "body_memory: the widget failed\n");
        return 1;
    }
    // The largest peak of any child this process has waited for: the one widget it ran.
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
