// What the settings window offers on this desktop, gathered from the settings and the platform.
#pragma once

#include "settings/widget_settings.h"

#include <QString>

namespace zelora {

// What the window offers, gathered by its owner.
struct PreferencesState
{
    WindowLayer layer = WindowLayer::Normal;
    // Empty when the desktop can keep a window above or below others; otherwise why it cannot.
    QString layerUnavailable;
    int opacity = kDefaultOpacity;
    QString quoteSourceText;
    // The ZELORA_QUOTE_HOST text when the environment sets it: it then wins over the field.
    QString environmentQuoteHost;
    QString autostartPath;
    QString program; // the absolute path the autostart entry starts
};

// The settings' values, whether this desktop keeps window layers, the environment's quote host,
// the autostart file of this application and the running program's absolute path.
PreferencesState preferencesStateFor(const WidgetSettings &settings);

} // namespace zelora
