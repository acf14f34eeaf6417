/*
 * Reads from the running desktop what the settings window needs: whether window layers are kept,
 * two environment overrides, the autostart file path for this application, and the program's path.
 */
#include "preferences/preferences_state.h"

#include "platform/desktop_platform.h"
#include "preferences/autostart_entry.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

PreferencesState preferencesStateOfThisDesktop()
{
    PreferencesState state;
    // layerUnavailable stays empty when the desktop keeps layers.
    if (!windowsKeepLayer())
        state.layerUnavailable = u"Bu masaüstü (Wayland) bir pencereyi öteki pencerelerin üstünde "
                                 u"ya da altında tutmaya izin vermiyor."_s;
    // Both texts are trimmed, so a variable holding only spaces counts as empty.
    state.environmentQuoteHost = qEnvironmentVariable("ZELORA_QUOTE_HOST").trimmed();
    state.environmentSource = qEnvironmentVariable("ZELORA_SOURCE").trimmed();
    state.autostartPath = autostartFilePath(QStringLiteral(ZELORA_APP_ID));
    state.program = QCoreApplication::applicationFilePath();
    return state;
}

} // namespace zelora
