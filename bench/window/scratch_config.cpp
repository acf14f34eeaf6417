/*
 * Makes a fresh directory under /tmp and removes it and its contents on destruction; if mkdtemp
 * fails, dir stays empty and nothing is set or removed.
 */
#include "scratch_config.h"

#include <cstdlib>
#include <system_error>

namespace zelora::probe {

ScratchConfig::ScratchConfig()
{
    char pattern[] = "/tmp/window-probe-XXXXXX";
    if (const char *made = mkdtemp(pattern)) {
        dir = made;
        setenv("XDG_CONFIG_HOME", made, 1);
    }
}

ScratchConfig::~ScratchConfig()
{
    std::error_code ignored;
    if (!dir.empty())
        std::filesystem::remove_all(dir, ignored);
}

} // namespace zelora::probe
