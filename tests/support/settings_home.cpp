/*
 * Derives every path from one temporary root: directory() is the Zelora folder under it and file()
 * is Zelora.cfg inside that folder. write() creates the folder first, since it may not exist yet.
 */
#include "tests/support/settings_home.h"

#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>

namespace zelora::test {

SettingsHome::SettingsHome() = default;

QString SettingsHome::directory() const
{
    return m_root.filePath(QStringLiteral("Zelora"));
}

QString SettingsHome::file() const
{
    return directory() + QStringLiteral("/Zelora.cfg");
}

QByteArray SettingsHome::bytes() const
{
    return fileBytes(file());
}

bool SettingsHome::exists() const
{
    return QFile::exists(file());
}

void SettingsHome::write(const QByteArray &bytes) const
{
    QDir().mkpath(directory());
    writeFileBytes(file(), bytes);
}

} // namespace zelora::test
