// The probe's modes and the command line they share. Each mode prints its figures beside those of a
// bare Qt window measured in the same run.
#pragma once

#include <QHash>
#include <QString>

namespace zelora::probe {

struct ProbeOptions
{
    QString mode;
    QString argument; // the child's window ("bare" or "zelora"), or the binary that idle runs
    QHash<QString, double> numbers;

    double number(const QString &name, double fallback) const
    {
        return numbers.value(name, fallback);
    }
};

// Start to first painted frame and peak memory: runs both children --runs times, alternating
// which goes first, and prints medians.
int runFirstFrame(int argc, char **argv, const ProbeOptions &options);
// A child of runFirstFrame: shows one window and, given --t0, prints its figures; stays --stay ms
// after the first frame.
int runFirstFrameChild(int argc, char **argv, const ProbeOptions &options);

// The real binary and the bare window side by side, CPU read from /proc while nothing animates,
// and over a window of the same length that holds one periodic refresh.
int runIdle(int argc, char **argv, const ProbeOptions &options);

// The busy indicator's CPU against repainting the same region, each over the same number of frames.
int runIndicator(int argc, char **argv, const ProbeOptions &options);

// A whole refresh, request to repainted board, as the main thread pays for it.
int runRefresh(int argc, char **argv, const ProbeOptions &options);
// While a server accepts and never answers, the main thread keeps serving its event loop: the
// lateness of a 10 ms timer over a few seconds.
int runSilent(int argc, char **argv, const ProbeOptions &options);

} // namespace zelora::probe
