// Clocks in nanoseconds, what /proc says about another process, and the two statistics every
// probe figure is reported with.
#pragma once

#include <QtGlobal>

#include <vector>

namespace zelora::probe {

qint64 monotonicNs();
qint64 threadCpuNs();
qint64 processCpuNs();

// Sleeps the whole process until `seconds` after `startNs` on the monotonic clock.
void sleepUntil(qint64 startNs, double seconds);

struct ProcSample
{
    double processCpuSeconds = 0; // all threads, also those that have ended
    double mainThreadCpuMs = 0;
    long mainThreadSwitches = 0; // each one a wake-up of the main thread
};

ProcSample sampleProcess(qint64 pid);

// NaN for no values.
double median(std::vector<double> values);
double maximum(const std::vector<double> &values);

} // namespace zelora::probe
