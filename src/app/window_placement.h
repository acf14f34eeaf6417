// Where the main window opens: where it was saved, where the desktop lets a client place itself;
// otherwise centred on the primary screen.
#pragma once

#include <QPoint>

#include <optional>

class QWidget;

namespace zelora {

void placeWindow(QWidget &window, std::optional<QPoint> saved);

} // namespace zelora
