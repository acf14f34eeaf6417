/*
 * Holds settings as a list of named elements and reads or writes one attribute value through an
 * "element/attribute" path. The constructor sorts each element's attributes once with
 * attributeNameLess. setValue relies on that order to find where an attribute belongs, so the
 * order holds after every write. value just scans for the first equal name. splitPath turns a path
 * into its two names and rejects every other shape.
 */
#include "settings/config_document.h"

#include <algorithm>

namespace zelora {

namespace {

struct ValuePath
{
    QStringView element;
    QStringView attribute;
};

// Yields nothing for an empty path, a path without a slash, "/a", "a/" and "a/b/c"; "window/left"
// splits into "window" and "left".
std::optional<ValuePath> splitPath(QStringView path)
{
    const qsizetype slash = path.indexOf(u'/');
    if (slash <= 0 || slash == path.size() - 1 || path.indexOf(u'/', slash + 1) >= 0)
        return std::nullopt;
    return ValuePath {path.left(slash), path.mid(slash + 1)};
}

// Stable, so attributes with equal names keep the order they were given in; value and setValue
// then both act on the first of them.
void sortAttributes(QList<ConfigAttribute> &attributes)
{
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const ConfigAttribute &a, const ConfigAttribute &b) {
                         return attributeNameLess(a.name, b.name);
                     });
}

} // namespace

// Length decides first, so "top" sorts before "left" and "b" before "aa"; equal lengths compare
// code units case-sensitively, so "Top" comes before "top".
bool attributeNameLess(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.compare(b, Qt::CaseSensitive) < 0;
}

ConfigDocument::ConfigDocument(QList<ConfigElement> elements)
    : m_elements(std::move(elements))
{
    for (ConfigElement &element : m_elements)
        sortAttributes(element.attributes);
}

std::optional<QString> ConfigDocument::value(QStringView path) const
{
    const auto parts = splitPath(path);
    if (!parts)
        return std::nullopt;
    // Only the first element of that name is used; later ones of the same name are never read or
    // written here.
    const auto element
        = std::find_if(m_elements.cbegin(), m_elements.cend(),
                       [&](const ConfigElement &e) { return e.name == parts->element; });
    if (element == m_elements.cend())
        return std::nullopt;
    for (const ConfigAttribute &attribute : element->attributes) {
        if (attribute.name == parts->attribute)
            return attribute.value;
    }
    return std::nullopt;
}

bool ConfigDocument::setValue(QStringView path, const QString &value)
{
    const auto parts = splitPath(path);
    if (!parts)
        return false;
    auto element = std::find_if(m_elements.begin(), m_elements.end(),
                                [&](const ConfigElement &e) { return e.name == parts->element; });
    // A missing element is appended after all existing ones, with an empty attribute list.
    if (element == m_elements.end())
        element
            = m_elements.insert(m_elements.end(), ConfigElement {parts->element.toString(), {}});
    QList<ConfigAttribute> &attributes = element->attributes;
    // In the sorted list, the first attribute not less than the new name is either that name or
    // the place it belongs. Putting "left" into ["top", "width"] stops at "width", since "top" is
    // shorter, and gives ["top", "left", "width"].
    const auto position
        = std::find_if(attributes.begin(), attributes.end(), [&](const ConfigAttribute &a) {
              return !attributeNameLess(a.name, parts->attribute);
          });
    if (position != attributes.end() && position->name == parts->attribute) {
        if (position->value == value)
            return false;
        position->value = value;
        return true;
    }
    attributes.insert(position, ConfigAttribute {parts->attribute.toString(), value});
    return true;
}

} // namespace zelora
