// Clocks in nanoseconds and the two statistics every probe figure is reported with.
#pragma once

#include <QtGlobal>

#include <vector>

namespace zelora::probe {

qint64 monotonicNs();
qint64 threadCpuNs();
qint64 processCpuNs();

// Sleeps the whole process until `seconds` after `startNs` on the monotonic clock.
void sleepUntil(qint64 startNs, double seconds);

// NaN for no values.
double median(std::vector<double> values);
double maximum(const std::vector<double> &values);

} // namespace zelora::probe
