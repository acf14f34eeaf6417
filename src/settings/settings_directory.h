// Where the widget keeps its settings file.
#pragma once

#include <QString>

namespace zelora {

// The per-user, non-roaming configuration directory followed by "Zelora/" (so
// $XDG_CONFIG_HOME/Zelora/ on Linux, %LOCALAPPDATA%\Zelora\ on Windows), or the executable's folder
// when the platform names no such directory. Always ends in "/". The application name is fixed,
// whatever the executable is called.
QString settingsDirectory();

// "Zelora.cfg"
QString settingsFileName();

} // namespace zelora
