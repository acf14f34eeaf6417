// Runs an outside program to its end for a test; a hang, a crash or a failure to start fails the
// test.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>

namespace zelora::test {

// One finished run of an outside program.
struct ProcessRun
{
    // False if the program did not start, did not end in time, or ended by a signal.
    bool finished = false;
    int exitCode = -1; // meaningful only when finished
    QByteArray out;
    QByteArray err;
};

// Generous: the programs the tests run end in well under a second on an idle machine, and a shared,
// busy two-core machine may be many times slower. Only a hang should ever reach it.
constexpr std::chrono::milliseconds kProcessTimeout = std::chrono::seconds(60);

// Runs `program` with `input` on its standard input while this thread's event loop keeps serving,
// so that loopback servers of the test answer meanwhile. A timeout (the program is then killed), a
// crash or a failure to start adds a test failure that names the program and shows its stderr.
ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, const QByteArray &input = {},
                      std::chrono::milliseconds timeout = kProcessTimeout);

} // namespace zelora::test
