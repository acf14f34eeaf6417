/*
 * Collects "--name value" pairs into a map; a name given twice keeps its last value, and atof
 * turns non-numeric text into 0.
 */
#include "probe_options.h"

#include <cstdlib>

namespace zelora::probe {

Options::Options(int argc, char **argv, int first)
{
    for (int i = first; i + 1 < argc; i += 2)
        values[argv[i]] = argv[i + 1];
}

double Options::number(const std::string &name, double fallback) const
{
    const auto found = values.find(name);
    return found == values.end() ? fallback : std::atof(found->second.c_str());
}

} // namespace zelora::probe
