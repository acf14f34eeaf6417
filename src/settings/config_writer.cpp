/*
 * Builds the whole file as one QString and then encodes it as UTF-8. Each element becomes a start
 * tag with its escaped attributes. An element without children closes as an empty element; one
 * with children is followed by one empty-element tag per child and then its end tag. Element and
 * attribute names are written unchanged; only attribute values are escaped.
 */
#include "settings/config_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// Tabs and line breaks go out as references: a reader would turn them into blanks otherwise.
QString escapeAttributeValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    // "&" comes first in meaning: without it a value holding "&lt;" would be read back as "<". The
    // quote is the delimiter. For example, "a\tb" goes out as "a&#9;b" and reads back with its
    // tab.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            escaped += u"&amp;"_s;
            break;
        case u'<':
            escaped += u"&lt;"_s;
            break;
        case u'>':
            escaped += u"&gt;"_s;
            break;
        case u'"':
            escaped += u"&quot;"_s;
            break;
        case u'\t':
            escaped += u"&#9;"_s;
            break;
        case u'\n':
            escaped += u"&#10;"_s;
            break;
        case u'\r':
            escaped += u"&#13;"_s;
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

// "<name" and the attributes; the caller ends the tag.
void writeStartTag(QString &text, QStringView indent, const ConfigElement &element)
{
    text += indent;
    text += u'<' + element.name;
    for (const ConfigAttribute &attribute : element.attributes)
        text += u' ' + attribute.name + u"=\""_s + escapeAttributeValue(attribute.value) + u'"';
}

} // namespace

QByteArray writeConfig(QStringView rootName, const ConfigDocument &document)
{
    // The declaration names utf-8, which matches the toUtf8 encoding at the end.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    text += u'<';
    text += rootName;
    text += u">\r\n"_s;
    for (const ConfigElement &element : document.elements()) {
        writeStartTag(text, u"  ", element);
        if (element.children.isEmpty()) {
            // The children of a child element are never written, which matches the depth the
            // reader keeps.
            text += u"/>\r\n"_s;
            continue;
        }
        text += u">\r\n"_s;
        for (const ConfigElement &child : element.children) {
            writeStartTag(text, u"    ", child);
            text += u"/>\r\n"_s;
        }
        text += u"  </"_s + element.name + u">\r\n"_s;
    }
    text += u"</"_s;
    text += rootName;
    text += u">\r\n"_s;
    return text.toUtf8();
}

} // namespace zelora
