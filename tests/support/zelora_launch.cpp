/*
 * Builds the environment the widget runs in and starts it, either to completion through
 * runProcess() or as a live ZeloraProcess that the test drives. The settings location always comes
 * from the SettingsHome, and the hosts setup is applied only when a site is given.
 */
#include "tests/support/zelora_launch.h"

#include "tests/support/host_environment.h"

#include <gtest/gtest.h>

namespace zelora::test {

namespace {

// Generous: starting (or ending) a process takes milliseconds even on a busy machine.
constexpr int kStartTimeoutMs = 30000;

} // namespace

QString zeloraProgram()
{
    // ZELORA_PROGRAM is a string the build defines at compile time.
    return QStringLiteral(ZELORA_PROGRAM);
}

QProcessEnvironment zeloraEnvironment(QProcessEnvironment base, const SettingsHome &home,
                                      const QString &site)
{
    base.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configHome());
    // With an empty site only XDG_CONFIG_HOME is added to `base`.
    return site.isEmpty() ? base : withHosts(std::move(base), site);
}

ProcessRun runZelora(const QStringList &arguments, const QProcessEnvironment &environment,
                     std::chrono::milliseconds timeout)
{
    return runProcess(zeloraProgram(), arguments, environment, {}, timeout);
}

ZeloraProcess::~ZeloraProcess()
{
    // Only a process that still runs is killed; the wait afterwards keeps QProcess from being
    // destroyed while its child is still alive.
    if (state() == QProcess::NotRunning)
        return;
    kill();
    waitForFinished(kStartTimeoutMs);
}

std::unique_ptr<ZeloraProcess> startZelora(const QProcessEnvironment &environment,
                                           ErrorOutput errors, const QStringList &arguments,
                                           const QString &program)
{
    auto process = std::make_unique<ZeloraProcess>();
    process->setProcessEnvironment(environment);
    // Captured keeps the default channel mode, so stderr stays readable from the process.
    if (errors == ErrorOutput::Forwarded)
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program.isEmpty() ? zeloraProgram() : program, arguments);
    // EXPECT rather than ASSERT: the test is marked failed, but the process object is still
    // returned.
    EXPECT_TRUE(process->waitForStarted(kStartTimeoutMs))
        << qPrintable(process->errorString());
    return process;
}

} // namespace zelora::test
