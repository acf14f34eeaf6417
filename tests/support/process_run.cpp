/*
 * Runs one outside program for a test: starts it, writes all its input and closes standard input,
 * then polls with QTest::qWaitFor so this thread's event loop keeps serving until the program ends
 * or the timeout passes. Output is collected before the outcome is judged: a failure to start, a
 * kill after the timeout or an abnormal exit adds a nonfatal failure naming the command line, and
 * only a normal exit sets finished and exitCode.
 */
#include "tests/support/process_run.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora::test {

namespace {

std::string describe(const QString &program, const QStringList &arguments)
{
    return (QStringList {program} + arguments).join(QLatin1Char(' ')).toStdString();
}

} // namespace

ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, const QByteArray &input,
                      std::chrono::milliseconds timeout)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    // The same timeout bounds starting and then, separately, running, so the whole wait can come
    // close to twice it.
    if (!process.waitForStarted(int(timeout.count()))) {
        ADD_FAILURE() << describe(program, arguments)
                      << " did not start: " << process.errorString().toStdString();
        return run;
    }
    process.write(input);
    // Closing standard input gives the program end of input, so one that reads to the end, like
    // cat, can finish.
    process.closeWriteChannel();
    const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                                       int(timeout.count()));
    if (!ended) {
        // After the kill a bounded wait lets the program end before its output is read.
        process.kill();
        process.waitForFinished(5000);
    }
    // Both streams are read in every case, so the failure messages below can show stderr.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (!ended) {
        ADD_FAILURE() << describe(program, arguments) << " still ran after " << timeout.count()
                      << " ms and was killed; stderr:\n"
                      << run.err.toStdString();
    } else if (process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << describe(program, arguments) << " crashed ("
                      << process.errorString().toStdString() << "); stderr:\n"
                      << run.err.toStdString();
    } else {
        run.finished = true;
        run.exitCode = process.exitCode();
    }
    return run;
}

} // namespace zelora::test
