/*
 * Reads and names the numbered children of one list element. numberedChildren marks each child
 * whose name is a number in range that no earlier child has. storedEntryNames decides which
 * entries keep their own names and gives the rest the lowest numbers still free. attributeValue
 * and attributesText look up and show attribute lists.
 */
#include "settings/numbered_entries.h"

#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

bool isInUse(const QString &name, const NumberedList &list)
{
    // "h" alone is too short, and "h07" is refused at its leading zero.
    if (name.size() < 2 || name.front() != list.prefix || name.at(1) == u'0')
        return false;
    bool ok = false;
    const uint number = QStringView(name).mid(1).toUInt(&ok);
    // The length check refuses texts that toUInt still reads. "h 5" reads as 5, but it has three
    // characters where "h5" has two.
    return ok && number >= 1 && number <= list.count
        && name.size() == 1 + QString::number(number).size();
}

QString nameOf(const NumberedList &list, std::size_t number)
{
    return list.prefix + QString::number(number);
}

} // namespace

std::vector<NumberedChild> numberedChildren(const ConfigDocument &document,
                                            const NumberedList &list)
{
    std::vector<NumberedChild> children;
    QSet<QString> seen;
    for (const ConfigElement &element : document.children(list.element)) {
        // The name is noted whether or not it is in use, so only the first child holding a name
        // can be numbered. A second "h2" is not.
        const bool numbered = isInUse(element.name, list) && !seen.contains(element.name);
        seen.insert(element.name);
        children.push_back({element, numbered});
    }
    return children;
}

QStringList storedEntryNames(const NumberedList &list, const std::vector<NumberedEntry> &entries)
{
    // Names the next read must see as they are: every unreadable entry's, and a readable entry's
    // that a later unreadable entry repeats (renaming it would make the repetition the entry).
    QSet<QString> taken;
    for (const NumberedEntry &entry : entries) {
        if (!entry.isReadable)
            taken.insert(entry.name);
    }
    QStringList names;
    QSet<QString> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NumberedEntry &entry = entries[i];
        const bool repeatedLater = entry.isReadable && !entry.name.isEmpty()
            && std::any_of(entries.begin() + qsizetype(i) + 1, entries.end(),
                           [&entry](const NumberedEntry &later) {
                               return !later.isReadable && later.name == entry.name;
                           });
        // kept lets only the first readable entry of a repeated name keep it. For [h2 readable, h2
        // unreadable], both are stored as h2, and the next read again uses the first and refuses
        // the second.
        if (!entry.isReadable || (repeatedLater && !kept.contains(entry.name))) {
            kept.insert(entry.name);
            names << entry.name;
        } else {
            names << QString();
        }
    }
    std::size_t next = 1;
    for (QString &name : names) {
        if (!name.isEmpty())
            continue;
        // For [new, unreadable h1, new], taken holds h1, so the first new entry skips to h2 and
        // the second gets h3.
        while (taken.contains(nameOf(list, next)) || kept.contains(nameOf(list, next)))
            ++next;
        // next only grows, so no two filled names are the same.
        name = nameOf(list, next++);
    }
    return names;
}

// When a name appears twice, the first attribute wins.
std::optional<QString> attributeValue(const QList<ConfigAttribute> &attributes, QStringView name)
{
    for (const ConfigAttribute &a : attributes) {
        if (a.name == name)
            return a.value;
    }
    return std::nullopt;
}

QString attributesText(const QList<ConfigAttribute> &attributes)
{
    QStringList parts;
    for (const ConfigAttribute &a : attributes)
        parts << a.name + u"=\""_s + a.value + u'"';
    // a="1" and b="2" give a="1" b="2". Values are shown as stored, without escaping.
    return parts.join(u' ');
}

} // namespace zelora
