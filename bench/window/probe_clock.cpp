/*
 * Reads the monotonic, thread-CPU and process-CPU clocks as nanoseconds through clock_gettime. It
 * also takes the median and maximum of a sample set, both NaN when it is empty, and sleeps until a
 * moment on the monotonic clock.
 */
#include "probe_clock.h"

#include <algorithm>
#include <cmath>

#include <time.h>
#include <unistd.h>

namespace zelora::probe {

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    // Widened to 64 bits before scaling, so the seconds do not overflow when multiplied by 1e9.
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

qint64 monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}
qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}
qint64 processCpuNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value; an even one averages the two middle values, so {1, 3,
    // 5, 7} gives 4.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

void sleepUntil(qint64 startNs, double seconds)
{
    const qint64 until = startNs + qint64(seconds * 1e9);
    for (qint64 now; (now = monotonicNs()) < until;)
        usleep(useconds_t(std::min<qint64>((until - now) / 1000, 500000)));
}

} // namespace zelora::probe
