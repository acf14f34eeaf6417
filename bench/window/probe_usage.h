// The probe's command line summary.
#pragma once

namespace zelora::probe {

// Prints the modes and their options to stderr; returns the exit status for a bad command line.
int usage();

} // namespace zelora::probe
