#include "bench/window/figures.h"

#include <QFile>
#include <QThread>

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
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    // Files in /proc report no size: read until the end, not a size's worth.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number after `key` in /proc's status file.
long statusField(const QByteArray &status, const QByteArray &key)
{
    const qsizetype at = status.indexOf(key);
    if (at < 0)
        return 0;
    const qsizetype end = status.indexOf('\n', at);
    return status.mid(at + key.size(), end - at - key.size()).trimmed().toLong();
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

void sleepUntil(qint64 startNs, double seconds)
{
    const qint64 until = startNs + qint64(seconds * 1e9);
    for (qint64 now; (now = monotonicNs()) < until;)
        QThread::usleep(std::min<qint64>((until - now) / 1000, 500000));
}

ProcSample sampleProcess(qint64 pid)
{
    ProcSample sample;
    // After the command name, which may hold blanks: utime and stime are fields 14 and 15 of the
    // whole line, so 12 and 13 counting from the state after ") ".
    const QByteArray stat = readProcFile(pid, "stat");
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12) {
        const double ticks = fields[11].toDouble() + fields[12].toDouble();
        sample.processCpuSeconds = ticks / double(sysconf(_SC_CLK_TCK));
    }
    sample.mainThreadCpuMs = readProcFile(pid, "schedstat").split(' ').value(0).toDouble() / 1e6;
    const QByteArray status = readProcFile(pid, "status");
    sample.mainThreadSwitches = statusField(status, "\nvoluntary_ctxt_switches:")
        + statusField(status, "\nnonvoluntary_ctxt_switches:");
    return sample;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

} // namespace zelora::probe
