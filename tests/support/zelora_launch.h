// The built widget started as a user starts it, for the tests that drive it from the outside.
#pragma once

#include "tests/support/process_run.h"
#include "tests/support/settings_home.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

namespace zelora::test {

// The program the build made.
QString zeloraProgram();

// `base` (the session's display and buses) with the settings kept in `home`, and, when `site` is
// given, every server the widget asks pointed at it.
QProcessEnvironment zeloraEnvironment(QProcessEnvironment base, const SettingsHome &home,
                                      const QString &site = {});

// Runs the widget to its end (--once, --read-page, --snapshot, ...); see runProcess.
ProcessRun runZelora(const QStringList &arguments, const QProcessEnvironment &environment,
                     std::chrono::milliseconds timeout = kProcessTimeout);

// The widget's process, killed at the end of the test if it still runs.
class ZeloraProcess : public QProcess
{
public:
    ~ZeloraProcess() override;
};

// Where the widget's stderr goes: into the test's log, or kept for the test to read.
enum class ErrorOutput { Forwarded, Captured };

// Starts the widget's window and waits until the process runs; a test failure when it does not.
// `program`: a copy of the widget under another name; empty for the one the build made.
std::unique_ptr<ZeloraProcess> startZelora(const QProcessEnvironment &environment,
                                           ErrorOutput errors = ErrorOutput::Forwarded,
                                           const QStringList &arguments = {},
                                           const QString &program = {});

} // namespace zelora::test
