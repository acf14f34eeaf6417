// The values of a settings file: elements below the root, each with its attributes.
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
    friend bool operator==(const ConfigElement &, const ConfigElement &) = default;
};

// The order attributes are stored and written in: shorter names first, then by character codes.
bool attributeNameLess(QStringView a, QStringView b);

// Values are addressed by a path "element/attribute": the attribute of the first element of that
// name directly below the root. Other path shapes address nothing.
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

    friend bool operator==(const ConfigDocument &, const ConfigDocument &) = default;

private:
    QList<ConfigElement> m_elements;
};

} // namespace zelora
