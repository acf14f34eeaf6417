// The values of a settings file: elements below the root, each with its attributes and the
// elements directly below it.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace zelora {

struct ConfigAttribute
{
    QString name;
    QString value;
    friend bool operator==(const ConfigAttribute &, const ConfigAttribute &) = default;
};

struct ConfigElement
{
    QString name;
    QList<ConfigAttribute> attributes; // always in attributeNameLess order
    // Only an element directly below the root has children; theirs are never kept.
    QList<ConfigElement> children = {};
    // Not defaulted: QList's own == cannot see the == of an element type still being defined.
    friend bool operator==(const ConfigElement &a, const ConfigElement &b);
};

// The order attributes are stored and written in: shorter names first, then by character codes.
bool attributeNameLess(QStringView a, QStringView b);

// Values are addressed by a path "element/attribute": the attribute of the first element of that
// name directly below the root; or "element/child/attribute": the attribute of the first child of
// that name of that element. Other path shapes address nothing.
class ConfigDocument
{
public:
    ConfigDocument() = default;
    explicit ConfigDocument(QList<ConfigElement> elements);

    const QList<ConfigElement> &elements() const { return m_elements; }

    std::optional<QString> value(QStringView path) const;
    // Returns whether the stored text changed; storing the same text again is no change. Adds the
    // element when the document has none of that name.
    bool setValue(QStringView path, const QString &value);
    // Takes the attribute away and returns whether there was one; an element left with neither
    // attributes nor children goes with it, so that a value back at its default leaves the
    // document as it was without it.
    bool removeValue(QStringView path);

    // The children of the first element of that name; none without such an element.
    QList<ConfigElement> children(QStringView element) const;
    // Replaces them (their attributes are sorted, their own children dropped) and returns whether
    // anything changed. Adds the element when there are children to keep; removes an element left
    // with neither children nor attributes, so that taking every child away restores the document
    // that had none.
    bool setChildren(QStringView element, QList<ConfigElement> children);

    friend bool operator==(const ConfigDocument &, const ConfigDocument &) = default;

private:
    QList<ConfigElement> m_elements;
};

} // namespace zelora
