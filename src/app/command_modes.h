// What each form of the command line does: the widget itself, and the window-less modes that
// scripts and tests use to see the board.
#pragma once

#include <QString>

namespace zelora {

// Exit status for a command line that cannot be understood, or a host setting that cannot be
// used.
inline constexpr int kExitUsage = 64;

// settingsDirectory: where the window keeps its position. One widget runs per user and settings
// directory: a later start asks the running one to show itself and returns 0 at once.
int runWidget(const QString &settingsDirectory);
int runReadPage(const QString &file);
int runOnce();
int runSnapshot(const QString &file, qreal scale);

} // namespace zelora
