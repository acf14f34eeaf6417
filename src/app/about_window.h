// The about window, opened over the board window and draggable by its ground like it.
#pragma once

#include <QString>

class QWidget;

namespace zelora {

// Shows TAboutForm for the site `siteHost` ("host[:port]" or an address) and returns when it is
// closed.
void showAboutWindow(QWidget &parent, const QString &siteHost);

} // namespace zelora
