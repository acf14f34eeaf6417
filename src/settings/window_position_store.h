// The saved top-left corner of the main window, kept in <settings directory>/Zelora.cfg.
#pragma once

#include "settings/settings_directory.h"
#include "settings/xml_config.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace zelora {

class WindowPositionStore
{
public:
    // Creates the directory with its parents and reads the file. A file that cannot be read gives
    // no saved position and one line on stderr; it is kept as Zelora.cfg.bad before the first flush
    // replaces it.
    explicit WindowPositionStore(const QString &directory);

    // None when "window/left" is absent, not an integer or 2147483647; the top edge defaults to 0.
    std::optional<QPoint> savedPosition() const;

    void SaveWindowPosition(QPoint topLeft);
    // Writes the file when anything changed since the last successful flush; the first flush of a
    // run always writes. On failure: false, lastError() set, the old file kept byte for byte and the
    // changes pending for the next flush; one line on stderr for a run of failed writes; never throws.
    bool FlushSettings();

    // The whole file: the widget's other choices are kept in it too and written by the same flush.
    XmlConfig &config() { return m_config; }

    QString filePath() const { return m_config.filename(); }
    QString badFilePath() const { return filePath() + QStringLiteral(".bad"); }
    // The message of the latest read or write failure, empty when there was none.
    QString lastError() const { return m_lastError; }

private:
    bool keepUnreadableFile();
    void report(const QString &message);

    XmlConfig m_config;
    bool m_keepUnreadableFile = false;
    bool m_writeFailureReported = false;
    QString m_lastError;
};

} // namespace zelora
