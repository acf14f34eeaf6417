// What a refresh costs the main thread: a whole one against a loopback server, and the event
// loop's lateness while a request hangs on a silent server.
#pragma once

#include "probe_options.h"

namespace zelora::probe {

// A whole refresh, request to repainted board, as the main thread pays for it.
int runRefresh(int argc, char **argv, const Options &options);

// While a server accepts and never answers, the main thread keeps serving its event loop: the
// worst lateness of a 10 ms timer over a few seconds.
// Leaves with _exit(0) once the figure is printed.
int runSilent(int argc, char **argv, const Options &options);

} // namespace zelora::probe
