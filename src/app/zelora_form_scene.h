// The board window's scene objects, made from its layout table (zelora_form_layout).
#pragma once

#include "quote/quote_board.h"

#include <QHash>
#include <QString>

#include <array>

class QMenu;

namespace zelora {

class TD2AniIndicator;
class TD2Image;
class TD2Object;
class TD2Text;

struct FormObjects
{
    QHash<QString, TD2Object *> byName;
    std::array<TD2Text *, kBoardSlotCount> boardTexts = {};
    std::array<TD2Image *, kRowCount> rowImages = {};
    TD2AniIndicator *busyIndicator = nullptr;
};

// Every object of the layout table under `root`, in painting order; pictures and texts open
// `menu` and let presses through to the ground.
FormObjects buildFormObjects(TD2Object &root, QMenu *menu);

} // namespace zelora
