// Start at login: the XDG autostart entry of the widget, whose presence is the setting.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora {

// $XDG_CONFIG_HOME/autostart/<application id>.desktop
QString autostartFilePath(const QString &applicationId);

// A desktop entry that starts program, its absolute path quoted by the desktop entry rules.
QByteArray autostartEntry(const QString &program);

// Writes the entry atomically, creating the directory. False, with error set, when it cannot.
bool writeAutostartEntry(const QString &path, const QString &program, QString *error);
// Removes the entry; a missing file is no failure.
bool removeAutostartEntry(const QString &path, QString *error);

} // namespace zelora
