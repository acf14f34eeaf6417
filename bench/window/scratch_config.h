// A settings directory of our own, so the user's saved position is neither read nor written.
#pragma once

#include <filesystem>

namespace zelora::probe {

// Points XDG_CONFIG_HOME at a fresh temporary directory, removed again on destruction.
struct ScratchConfig
{
    std::filesystem::path dir;
    ScratchConfig();
    ~ScratchConfig();
};

} // namespace zelora::probe
