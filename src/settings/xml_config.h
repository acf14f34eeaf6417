// XmlConfig: path-addressed values in an XML file, read when the file name is assigned and written
// back whole by flush.
#pragma once

#include "settings/config_document.h"

#include <QString>
#include <QStringView>

namespace zelora {

// "Unable to create file \"<name>\"", the message of a file that cannot be written.
QString unableToCreateFileMessage(const QString &fileName);

class XmlConfig
{
public:
    // Files larger than this are not read: the settings file holds a few lines.
    static constexpr qint64 kMaximumFileSize = 1024 * 1024;

    QString rootName() const { return m_rootName; }
    // Assigning a different root name counts as a change, so the next flush writes.
    void setRootName(const QString &name);

    QString filename() const { return m_filename; }
    // Reads the file when it exists; a missing file gives an empty document. Returns false when the
    // file cannot be read, is not well-formed or has another root than rootName(); the document is
    // then empty and lastError() says why, in one of the forms
    //   In '<file URI>' (line N pos M): <reason>
    //   XML file has wrong root element name
    //   Unable to read file "<name>": <reason>
    // Reading does not clear the modified flag.
    bool setFilename(const QString &fileName);

    int getValue(QStringView path, int defaultValue) const;
    QString getValue(QStringView path, const QString &defaultValue) const;
    // Integers are stored in decimal. Storing the text already stored is no change.
    void setValue(QStringView path, int value);
    void setValue(QStringView path, const QString &value);
    // As ConfigDocument::removeValue; a change counts for the next flush.
    void removeValue(QStringView path);
    // As ConfigDocument::setChildren; a change counts for the next flush.
    void setChildren(QStringView element, QList<ConfigElement> children);

    bool isModified() const { return m_modified; }
    const ConfigDocument &document() const { return m_document; }

    // Replaces the file atomically when anything changed since the last successful flush. Returns
    // false, with lastError() "Unable to create file \"<name>\"", when it cannot be written; the
    // previous file is then untouched and the changes stay pending.
    bool flush();

    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString &message);

    QString m_rootName;
    QString m_filename;
    ConfigDocument m_document;
    bool m_modified = false;
    QString m_lastError;
};

} // namespace zelora
