/*
 * Builds the settings location from the platform's generic configuration directory, or from the
 * executable's folder when the platform has none. The file name is fixed.
 */
#include "settings/settings_directory.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace zelora {

namespace {
const QString kApplicationName = QStringLiteral("Zelora");
}

QString settingsDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Empty when the platform names no such location.
    if (base.isEmpty())
        return QCoreApplication::applicationDirPath() + u'/';
    return base + u'/' + kApplicationName + u'/';
}

QString settingsFileName()
{
    return kApplicationName + QStringLiteral(".cfg");
}

} // namespace zelora
