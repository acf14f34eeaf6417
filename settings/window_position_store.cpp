/*
 * Keeps the window's top-left corner in the settings file and writes the file out when
 * FlushSettings is called. If binding AppConfig to the file fails, FKeepUnreadableFile makes the
 * next flush first move that file aside. Failures go to FLastError and to standard error through
 * report.
 */
#include "settings/window_position_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <limits>

namespace zelora {

namespace {

constexpr int kNoPosition = std::numeric_limits<int>::max();
const QString kLeftPath = QStringLiteral("window/left");
const QString kTopPath = QStringLiteral("window/top");

} // namespace

WindowPositionStore::WindowPositionStore(const QString &directory)
{
    // A directory that cannot be made shows up as a write failure at the first flush.
    QDir().mkpath(directory);
    AppConfig.setRootName(QStringLiteral("config"));
    if (!AppConfig.setFilename(QDir(directory).filePath(settingsFileName()))) {
        FKeepUnreadableFile = true;
        report(AppConfig.lastError());
    }
}

std::optional<QPoint> WindowPositionStore::savedPosition() const
{
    // A missing left reads back as kNoPosition and means no saved position; top falls back to 0
    // only once left was found.
    const int left = AppConfig.getValue(kLeftPath, kNoPosition);
    if (left == kNoPosition)
        return std::nullopt;
    return QPoint(left, AppConfig.getValue(kTopPath, 0));
}

void WindowPositionStore::SaveWindowPosition(QPoint topLeft)
{
    AppConfig.setValue(kLeftPath, topLeft.x());
    AppConfig.setValue(kTopPath, topLeft.y());
}

bool WindowPositionStore::FlushSettings()
{
    // If the old file cannot be moved aside, nothing is written and the flag stays set, so the
    // next flush tries again.
    if (FKeepUnreadableFile && !keepUnreadableFile())
        return false;
    if (!AppConfig.flush()) {
        report(AppConfig.lastError());
        return false;
    }
    return true;
}

// The unreadable file may hold the user's hand edits: move it aside rather than write over it.
bool WindowPositionStore::keepUnreadableFile()
{
    const QString bad = badFilePath();
    // With no file on disk there is nothing to keep, so the flag is simply cleared.
    if (QFileInfo::exists(filePath())) {
        // An older copy is removed first, because QFile::rename fails when the target name already
        // exists.
        if (QFileInfo(bad).isFile())
            QFile::remove(bad);
        if (!QFile::rename(filePath(), bad)) {
            report(unableToCreateFileMessage(bad));
            return false;
        }
    }
    FKeepUnreadableFile = false;
    return true;
}

void WindowPositionStore::report(const QString &message)
{
    FLastError = message;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

} // namespace zelora
