// The probe's "--name value" pairs after the mode, read as numbers with a fallback.
#pragma once

#include <map>
#include <string>

namespace zelora::probe {

struct Options
{
    std::map<std::string, std::string> values;

    // Pairs from argv[first] on; a trailing name without a value is ignored.
    Options(int argc, char **argv, int first);
    double number(const std::string &name, double fallback) const;
};

} // namespace zelora::probe
