/*
 * Prints the probe's command-line synopsis for every mode to stderr. It returns 64, the same
 * status the indicator mode returns for a bad --variant, so the caller can pass it on as the exit
 * code.
 */
#include "probe_usage.h"

#include <cstdio>

namespace zelora::probe {

int usage()
{
    std::fprintf(
        stderr,
        "usage: window_probe first-frame [--runs N] [--stay MS]\n"
        "       window_probe indicator [--seconds S] [--rounds R]\n"
        "       window_probe indicator --frames N --variant 0|1|2   (under callgrind)\n"
        "       window_probe refresh [--runs N] [--size BYTES]\n"
        "       window_probe silent [--seconds S]\n"
        "       window_probe idle ZELORA_BINARY [--settle S] [--idle-end S] [--seconds S]\n"
        "       window_probe idle-bare [--stay MS]   (a bare window that stays)\n"
        "       window_probe child bare|zelora [--stay MS] [--t0 NS]\n");
    return 64;
}

} // namespace zelora::probe
