// Start at login: the XDG autostart entry of the widget, whose presence is the setting.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora {

// $XDG_CONFIG_HOME/autostart/<application id>.desktop
QString autostartFilePath(const QString &applicationId);

// A desktop entry that starts program, its absolute path quoted by the desktop entry rules.
QByteArray autostartEntry(const QString &program);

// Why program cannot go into an Exec line, or an empty string when it can. Control characters
// (C0, DEL, C1) are refused: a newline would start a line of its own, which sessions would run.
// So is a path that is not valid UTF-8, which arrives empty, with U+FFFD for its undecodable bytes
// or with a lone surrogate: written, it would name another file.
QString autostartProgramRefusal(const QString &program);

// Writes the entry atomically, creating the directory. False, with error set, when it cannot or
// when the program is refused.
bool writeAutostartEntry(const QString &path, const QString &program, QString *error);
// Removes the entry; a missing file is no failure.
bool removeAutostartEntry(const QString &path, QString *error);

} // namespace zelora
