/*
 * Keeps one XML settings document in memory, loaded by setFilename and written back whole by
 * flush. Every mutator forwards to ConfigDocument and sets the modified flag only when the
 * document reports a change, so flush skips the write when nothing differs. Read and write errors
 * go through fail, which stores the message for lastError and returns false to the caller. The
 * root name must be set before setFilename, because reading checks the file's root element against
 * it.
 */
#include "settings/xml_config.h"

#include "settings/atomic_file.h"
#include "settings/config_integer.h"
#include "settings/config_reader.h"
#include "settings/config_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

QString quotedName(const QString &fileName)
{
    return u'"' + QDir::toNativeSeparators(fileName) + u'"';
}

QString readErrorMessage(const QString &fileName, const ConfigReadResult &result)
{
    // Concatenated, not arg()-chained: the encoded URI carries "%20" and the like.
    return u"In '"_s + QString::fromLatin1(QUrl::fromLocalFile(fileName).toEncoded())
        + u"' (line "_s + QString::number(result.line) + u" pos "_s + QString::number(result.column)
        + u"): "_s + result.reason;
}

QString cannotRead(const QString &fileName, const QString &reason)
{
    return u"Unable to read file "_s + quotedName(fileName) + u": "_s + reason;
}

} // namespace

QString unableToCreateFileMessage(const QString &fileName)
{
    return u"Unable to create file "_s + quotedName(fileName);
}

void XmlConfig::setRootName(const QString &name)
{
    if (name == m_rootName)
        return;
    m_rootName = name;
    m_modified = true;
}

bool XmlConfig::setFilename(const QString &fileName)
{
    // The name and an empty document are set before any check. A failed read therefore leaves no
    // values from a previous file, and this name is still where flush writes.
    m_filename = fileName;
    m_document = ConfigDocument();
    m_lastError.clear();

    const QFileInfo info(fileName);
    if (!info.exists())
        return true;
    // Opening a directory or a pipe would fail late or block; only plain files are read.
    if (!info.isFile())
        return fail(cannotRead(fileName, QStringLiteral("not a regular file")));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(cannotRead(fileName, file.errorString()));
    // Reading one byte past the limit tells an oversized file from one of exactly the limit: a
    // file of 1048577 bytes gives 1048577 bytes here and is refused, while one of 1048576 bytes
    // passes.
    const QByteArray bytes = file.read(kMaximumFileSize + 1);
    if (bytes.size() > kMaximumFileSize)
        return fail(cannotRead(
            fileName, u"larger than "_s + QString::number(kMaximumFileSize) + u" bytes"_s));
    if (file.error() != QFileDevice::NoError)
        return fail(cannotRead(fileName, file.errorString()));

    ConfigReadResult result = readConfig(bytes, m_rootName);
    switch (result.status) {
    case ConfigReadResult::Status::Malformed:
        return fail(readErrorMessage(fileName, result));
    case ConfigReadResult::Status::WrongRoot:
        return fail(QStringLiteral("XML file has wrong root element name"));
    case ConfigReadResult::Status::Ok:
        break;
    }
    m_document = std::move(result.document);
    return true;
}

int XmlConfig::getValue(QStringView path, int defaultValue) const
{
    const std::optional<QString> text = m_document.value(path);
    if (!text)
        return defaultValue;
    // Text that parseConfigInteger rejects falls back to the default, just as a missing value
    // does.
    return parseConfigInteger(*text).value_or(defaultValue);
}

QString XmlConfig::getValue(QStringView path, const QString &defaultValue) const
{
    return m_document.value(path).value_or(defaultValue);
}

void XmlConfig::setValue(QStringView path, int value)
{
    setValue(path, QString::number(value));
}

void XmlConfig::setValue(QStringView path, const QString &value)
{
    if (m_document.setValue(path, value))
        m_modified = true;
}

void XmlConfig::removeValue(QStringView path)
{
    if (m_document.removeValue(path))
        m_modified = true;
}

void XmlConfig::setChildren(QStringView element, QList<ConfigElement> children)
{
    if (m_document.setChildren(element, std::move(children)))
        m_modified = true;
}

bool XmlConfig::flush()
{
    // With no file name there is nowhere to write, so true is returned but the modified flag stays
    // set; a flush after a later setFilename still writes.
    if (!m_modified || m_filename.isEmpty())
        return true;
    // Any non-empty result of writeFileAtomically counts as failure; only whether its text is
    // empty is checked, not what it says.
    if (!writeFileAtomically(m_filename, writeConfig(m_rootName, m_document)).isEmpty())
        return fail(unableToCreateFileMessage(m_filename));
    m_modified = false;
    m_lastError.clear();
    return true;
}

bool XmlConfig::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

} // namespace zelora
