// window_probe: what the quote window costs, each figure beside a bare Qt window measured in the
// same run. Run it without arguments for the list of modes; measure.sh runs them all under Xvfb.
#include "bench/window/modes.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

using namespace zelora::probe;

namespace {

// Returned by every path that rejects the command line.
constexpr int kExitUsage = 64;

const char kModes[] = "modes:\n"
                      "  first-frame [--runs N] [--stay MS]\n"
                      "  indicator [--seconds S] [--rounds R]\n"
                      "  indicator --frames N --variant 0|1|2   (under callgrind)\n"
                      "  refresh [--runs N] [--size BYTES]\n"
                      "  silent [--seconds S]\n"
                      "  idle ZELORA_BINARY [--settle S] [--idle-end S] [--seconds S]\n"
                      "  child bare|zelora [--stay MS] [--t0 NS]   (one window, for the others)\n";

// Every one takes a value, and parse rejects a value that is not a number; options outside this
// list make the parser fail.
const char *const kNumberOptions[] = {"runs",    "stay", "seconds", "rounds",   "frames",
                                      "variant", "size", "settle",  "idle-end", "t0"};

// Prints the error text first, then the list of modes.
int usage(const QString &error)
{
    std::fprintf(stderr, "window_probe: %s\n%s", qPrintable(error), kModes);
    return kExitUsage;
}

// The mode, its argument and the numbers given; an error text when the line makes no sense.
QString parse(const QStringList &arguments, ProbeOptions &options)
{
    // With a value name given, "--runs 5" and "--runs=5" both parse.
    QCommandLineParser parser;
    for (const char *name : kNumberOptions)
        parser.addOption({QString::fromLatin1(name), QString(), QStringLiteral("number")});
    parser.addPositionalArgument(QStringLiteral("mode"), QString());
    // The parser takes the first argument as the program's name, so argv[0] is never seen as the
    // mode.
    if (!parser.parse(arguments))
        return parser.errorText();
    const QStringList positional = parser.positionalArguments();
    // "child bare" gives two positionals and passes; "refresh extra" also passes here and is
    // refused in main.
    if (positional.isEmpty() || positional.size() > 2)
        return QStringLiteral("one mode, and an argument for child and idle");
    options.mode = positional.first();
    options.argument = positional.value(1);
    for (const char *name : kNumberOptions) {
        const QString key = QString::fromLatin1(name);
        if (!parser.isSet(key))
            continue;
        bool valid = false;
        // An unconvertible text such as "abc" stores 0 with valid false; the error returned makes
        // the stored value unused.
        options.numbers.insert(key, parser.value(key).toDouble(&valid));
        if (!valid)
            return QStringLiteral("--%1 takes a number").arg(key);
    }
    // An empty text is success; main tests it with isEmpty.
    return {};
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char **argv)
{
    ProbeOptions options;
    if (const QString error = parse(argumentsOf(argc, argv), options); !error.isEmpty())
        return usage(error);
    const QString &mode = options.mode;
    const bool hasArgument = !options.argument.isEmpty();
    // Only child and idle take an argument; every other mode refuses one.
    if (mode == QLatin1String("child") && hasArgument)
        return runFirstFrameChild(argc, argv, options);
    if (mode == QLatin1String("idle") && hasArgument)
        return runIdle(argc, argv, options);
    // For example, "refresh 5" ends here, while "child" with no argument falls through to the
    // unknown mode error.
    if (hasArgument)
        return usage(QStringLiteral("unexpected argument '%1'").arg(options.argument));
    if (mode == QLatin1String("first-frame"))
        return runFirstFrame(argc, argv, options);
    if (mode == QLatin1String("indicator"))
        return runIndicator(argc, argv, options);
    if (mode == QLatin1String("refresh"))
        return runRefresh(argc, argv, options);
    if (mode == QLatin1String("silent"))
        return runSilent(argc, argv, options);
    return usage(QStringLiteral("unknown mode '%1'").arg(mode));
}
