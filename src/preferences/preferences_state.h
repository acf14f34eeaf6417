// What the settings window offers on this desktop, beside the settings themselves.
#pragma once

#include <QString>

namespace zelora {

struct PreferencesState
{
    // Empty when the desktop can keep a window above or below others; otherwise why it cannot.
    QString layerUnavailable;
    // The ZELORA_QUOTE_HOST text when the environment sets it: it then wins over the field.
    QString environmentQuoteHost;
    // The ZELORA_SOURCE text when the environment sets it: it then wins over the provider list.
    QString environmentSource;
    QString autostartPath;
    QString program; // the absolute path the autostart entry starts
};

// Whether this desktop keeps window layers, the environment's quote host, the autostart file of
// this application and the running program's absolute path.
PreferencesState preferencesStateOfThisDesktop();

} // namespace zelora
