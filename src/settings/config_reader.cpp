/*
 * Reads the bytes with QXmlStreamReader and tracks how deeply elements are nested. The root's name
 * is noted at depth 0. Elements at depths 1 and 2 are copied with their attributes, and deeper
 * ones are skipped. Each copied element has its strings checked for lone surrogates. resultOf then
 * turns the reader's error state and the root comparison into a ConfigReadResult.
 */
#include "settings/config_reader.h"

#include <QXmlStreamReader>

namespace zelora {

namespace {

// Names and attributes are taken as written, in the order the file gives them.
ConfigElement elementAt(const QXmlStreamReader &reader)
{
    ConfigElement element {reader.qualifiedName().toString(), {}};
    const QXmlStreamAttributes attributes = reader.attributes();
    element.attributes.reserve(attributes.size());
    for (const QXmlStreamAttribute &attribute : attributes)
        element.attributes.append(
            {attribute.qualifiedName().toString(), attribute.value().toString()});
    return element;
}

// A file that declares another encoding (UTF-7, say) can decode to lone surrogates, which are no
// XML characters and could not be written back as they were read.
bool hasOnlyValidCharacters(const ConfigElement &element)
{
    if (!QStringView(element.name).isValidUtf16())
        return false;
    for (const ConfigAttribute &attribute : element.attributes) {
        if (!QStringView(attribute.name).isValidUtf16()
            || !QStringView(attribute.value).isValidUtf16())
            return false;
    }
    return true;
}

// A parse error wins over a wrong root. Only when there is neither is the document kept, so every
// other result carries an empty document.
ConfigReadResult resultOf(const QXmlStreamReader &reader, bool isOurRoot,
                          QList<ConfigElement> elements)
{
    ConfigReadResult result;
    if (reader.hasError()) {
        result.status = ConfigReadResult::Status::Malformed;
        result.line = reader.lineNumber();
        result.column = reader.columnNumber();
        result.reason = reader.errorString();
    } else if (!isOurRoot) {
        result.status = ConfigReadResult::Status::WrongRoot;
    } else {
        result.document = ConfigDocument(std::move(elements));
    }
    return result;
}

} // namespace

ConfigReadResult readConfig(const QByteArray &xml, QStringView rootName)
{
    QXmlStreamReader reader(xml);
    // Without namespace processing, qualifiedName is the name exactly as written.
    reader.setNamespaceProcessing(false);
    QList<ConfigElement> elements;
    QString root;
    int depth = 0;
    // Read to the end even after the root element closes: content after it is an error too.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 0)
                root = reader.qualifiedName().toString();
            else if (depth == 1 || depth == 2) {
                // A depth-2 element can only start inside a depth-1 element that was appended just
                // before, so elements.last() is that parent.
                QList<ConfigElement> &level = depth == 1 ? elements : elements.last().children;
                level.append(elementAt(reader));
                if (!hasOnlyValidCharacters(level.last()))
                    reader.raiseError(QStringLiteral("Invalid character"));
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }

    // An input with no root start element ends in a reader error, so it is reported as Malformed
    // and not as WrongRoot.
    return resultOf(reader, root == rootName, std::move(elements));
}

} // namespace zelora
