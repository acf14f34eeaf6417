// The program runner must turn a hang, a crash or a missing program into a test failure, and pass
// an ordinary exit with any status through with its output.
#include "tests/support/process_run.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace zelora::test {
namespace {

using namespace std::chrono_literals;

const QString kShell = QStringLiteral("/bin/sh");

TEST(RunProcess, PassesAnOrdinaryExitThroughWithItsOutput)
{
    const ProcessRun run
        = runProcess(kShell, {QStringLiteral("-c"), QStringLiteral("cat; echo err >&2; exit 3")},
                     QProcessEnvironment::systemEnvironment(), "piped in\n");
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "piped in\n");
    EXPECT_EQ(run.err, "err\n");
}

TEST(RunProcess, FailsTheTestOnAHangACrashOrAMissingProgram)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    ProcessRun run;
    // The sleep outlasts the short limit on any machine; only the limit ends it.
    EXPECT_NONFATAL_FAILURE(
        run = runProcess(QStringLiteral("sleep"), {QStringLiteral("30")}, env, {}, 300ms),
        "was killed");
    EXPECT_FALSE(run.finished);
    EXPECT_NONFATAL_FAILURE(
        run = runProcess(kShell, {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")}, env),
        "crashed");
    EXPECT_FALSE(run.finished);
    EXPECT_NONFATAL_FAILURE(run = runProcess(QStringLiteral("/nonexistent/zelora"), {}, env),
                            "did not start");
    EXPECT_FALSE(run.finished);
}

} // namespace
} // namespace zelora::test
