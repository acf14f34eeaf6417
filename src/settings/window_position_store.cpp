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
    m_config.setRootName(QStringLiteral("config"));
    if (!m_config.setFilename(QDir(directory).filePath(settingsFileName()))) {
        m_keepUnreadableFile = true;
        report(m_config.lastError());
    }
}

std::optional<QPoint> WindowPositionStore::savedPosition() const
{
    const int left = m_config.getValue(kLeftPath, kNoPosition);
    if (left == kNoPosition)
        return std::nullopt;
    return QPoint(left, m_config.getValue(kTopPath, 0));
}

void WindowPositionStore::SaveWindowPosition(QPoint topLeft)
{
    m_config.setValue(kLeftPath, topLeft.x());
    m_config.setValue(kTopPath, topLeft.y());
}

bool WindowPositionStore::FlushSettings()
{
    if (m_keepUnreadableFile && !keepUnreadableFile())
        return false;
    if (!m_config.flush()) {
        // Tried again at every later flush; one line says so until a write succeeds.
        if (!m_writeFailureReported)
            report(m_config.lastError());
        m_writeFailureReported = true;
        return false;
    }
    m_writeFailureReported = false;
    return true;
}

// The unreadable file may hold the user's hand edits: move it aside rather than write over it.
bool WindowPositionStore::keepUnreadableFile()
{
    const QString bad = badFilePath();
    if (QFileInfo::exists(filePath())) {
        if (QFileInfo(bad).isFile())
            QFile::remove(bad);
        if (!QFile::rename(filePath(), bad)) {
            report(unableToCreateFileMessage(bad));
            return false;
        }
    }
    m_keepUnreadableFile = false;
    return true;
}

void WindowPositionStore::report(const QString &message)
{
    m_lastError = message;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

} // namespace zelora
