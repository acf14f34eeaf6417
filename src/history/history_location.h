// Where the price history lives: $XDG_STATE_HOME/Zelora, else ~/.local/state/Zelora.
#pragma once

#include <QString>

namespace zelora {

// Not created here; the history creates it with its first line.
QString historyDirectory();

} // namespace zelora
