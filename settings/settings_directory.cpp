/*
 * Names where the settings live: an application folder under the generic config location, or the
 * program's own folder when no such location is known; both paths end in a slash.
 */
#include "settings/settings_directory.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace zelora {

namespace {
const QString applicationName = QStringLiteral("Zelora");
}

QString settingsDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return QCoreApplication::applicationDirPath() + u'/';
    return base + u'/' + applicationName + u'/';
}

QString settingsFileName()
{
    return applicationName + QStringLiteral(".cfg");
}

} // namespace zelora
