/*
 * Holds the settings tree as top-level elements, each with attributes and children whose own
 * children are dropped, so paths have two or three levels. Values are addressed as
 * element/attribute or element/child/attribute. setValue creates missing elements on the way and
 * inserts attributes in attributeNameLess order, while removeValue erases an element once it has
 * neither attributes nor children. Attributes are sorted from construction on, so documents with
 * the same content compare equal whatever order they were read in.
 */
#include "settings/config_document.h"

#include <algorithm>

namespace zelora {

namespace {

struct ValuePath
{
    QStringView element;
    QStringView child; // empty: the attribute is the element's own
    QStringView attribute;
};

// Example: board/row1 gives element board and attribute row1; alerts/a3/symbol gives attribute
// symbol of child a3; a/b/c/d, a lone name or an empty part as in board//row1 is refused.
std::optional<ValuePath> splitPath(QStringView path)
{
    const QList<QStringView> parts = path.split(u'/');
    if (parts.size() < 2 || parts.size() > 3
        || std::any_of(parts.cbegin(), parts.cend(), [](QStringView p) { return p.isEmpty(); }))
        return std::nullopt;
    if (parts.size() == 2)
        return ValuePath {parts[0], {}, parts[1]};
    return ValuePath {parts[0], parts[1], parts[2]};
}

// stable_sort keeps attributes with the same name in the order they came.
void sortAttributes(QList<ConfigAttribute> &attributes)
{
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const ConfigAttribute &a, const ConfigAttribute &b) {
                         return attributeNameLess(a.name, b.name);
                     });
}

template<typename Elements> auto findNamed(Elements &elements, QStringView name)
{
    return std::find_if(elements.begin(), elements.end(),
                        [&](const ConfigElement &e) { return e.name == name; });
}

// A new element goes at the end, so the existing elements keep their order.
ConfigElement &namedOrAdded(QList<ConfigElement> &elements, QStringView name)
{
    auto element = findNamed(elements, name);
    if (element == elements.end())
        element = elements.insert(elements.end(), ConfigElement {name.toString(), {}, {}});
    return *element;
}

// Sorting here lets a child list built in any attribute order compare equal to the stored one in
// setChildren.
void prepareChildren(QList<ConfigElement> &children)
{
    for (ConfigElement &child : children) {
        sortAttributes(child.attributes);
        child.children.clear();
    }
}

} // namespace

bool operator==(const ConfigElement &a, const ConfigElement &b)
{
    return a.name == b.name && a.attributes == b.attributes
        && std::equal(a.children.cbegin(), a.children.cend(), b.children.cbegin(),
                      b.children.cend());
}

// Shorter names sort first, then names of equal length compare by character, case-sensitively:
// side before above before symbol, and a2 before a10.
bool attributeNameLess(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.compare(b, Qt::CaseSensitive) < 0;
}

ConfigDocument::ConfigDocument(QList<ConfigElement> elements)
    : m_elements(std::move(elements))
{
    for (ConfigElement &element : m_elements) {
        sortAttributes(element.attributes);
        prepareChildren(element.children);
    }
}

std::optional<QString> ConfigDocument::value(QStringView path) const
{
    const auto parts = splitPath(path);
    if (!parts)
        return std::nullopt;
    const auto element = findNamed(m_elements, parts->element);
    if (element == m_elements.cend())
        return std::nullopt;
    const ConfigElement *holder = &*element;
    if (!parts->child.isEmpty()) {
        const auto child = findNamed(element->children, parts->child);
        if (child == element->children.cend())
            return std::nullopt;
        holder = &*child;
    }
    for (const ConfigAttribute &attribute : holder->attributes) {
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
    ConfigElement *holder = &namedOrAdded(m_elements, parts->element);
    if (!parts->child.isEmpty())
        holder = &namedOrAdded(holder->children, parts->child);
    QList<ConfigAttribute> &attributes = holder->attributes;
    // Since attributes stay sorted, the first one not less than the name is either the one sought
    // or the place where it belongs.
    const auto position
        = std::find_if(attributes.begin(), attributes.end(), [&](const ConfigAttribute &a) {
              return !attributeNameLess(a.name, parts->attribute);
          });
    if (position != attributes.end() && position->name == parts->attribute) {
        // False on an unchanged value, so the caller can tell a real change from none.
        if (position->value == value)
            return false;
        position->value = value;
        return true;
    }
    attributes.insert(position, ConfigAttribute {parts->attribute.toString(), value});
    return true;
}

bool ConfigDocument::removeValue(QStringView path)
{
    const auto parts = splitPath(path);
    if (!parts)
        return false;
    const auto element = findNamed(m_elements, parts->element);
    if (element == m_elements.end())
        return false;
    QList<ConfigElement> *siblings = &m_elements;
    auto holder = element;
    if (!parts->child.isEmpty()) {
        siblings = &element->children;
        holder = findNamed(element->children, parts->child);
        if (holder == element->children.end())
            return false;
    }
    // removeIf returns how many attributes it removed; zero means the path named nothing.
    const qsizetype removed = holder->attributes.removeIf(
        [&](const ConfigAttribute &a) { return a.name == parts->attribute; });
    if (removed == 0)
        return false;
    // Example: removing board/row1 when row1 is board's only attribute and board has no children
    // erases board itself.
    if (holder->attributes.isEmpty() && holder->children.isEmpty())
        siblings->erase(holder);
    // When the path named a child, a parent left with no attributes and no children is erased as
    // well.
    if (siblings != &m_elements && element->attributes.isEmpty() && element->children.isEmpty())
        m_elements.erase(element);
    return true;
}

QList<ConfigElement> ConfigDocument::children(QStringView element) const
{
    const auto found = findNamed(m_elements, element);
    // The children are returned by value; an absent element gives an empty list.
    return found == m_elements.cend() ? QList<ConfigElement>() : found->children;
}

bool ConfigDocument::setChildren(QStringView element, QList<ConfigElement> children)
{
    // Prepared before the comparison, so a list that differs only in attribute order or in
    // grandchildren counts as equal.
    prepareChildren(children);
    auto found = findNamed(m_elements, element);
    if (found == m_elements.end()) {
        // An empty list for an absent element changes nothing.
        if (children.isEmpty())
            return false;
        m_elements.append(ConfigElement {element.toString(), {}, std::move(children)});
        return true;
    }
    if (std::equal(found->children.cbegin(), found->children.cend(), children.cbegin(),
                   children.cend()))
        return false;
    found->children = std::move(children);
    // An element left with no children and no attributes is removed, so storing an empty list
    // drops the element entirely.
    if (found->children.isEmpty() && found->attributes.isEmpty())
        m_elements.erase(found);
    return true;
}

} // namespace zelora
