// Lists kept as numbered children of one element of Zelora.cfg (alerts/a1..a20, holdings/h1..h50):
// which children hold a number in use, and the names a list is stored under.
#pragma once

#include "settings/config_document.h"
#include "settings/xml_config.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelora {

struct NumberedList
{
    QString element; // "alerts"
    QChar prefix; // 'a'
    std::size_t count; // the highest number in use: 20 gives a1..a20
};

struct NumberedChild
{
    ConfigElement element;
    // The name is the prefix and 1..count without a leading zero, and no earlier child has it.
    bool isNumbered = false;
};

// Every child of the list's element, in file order.
std::vector<NumberedChild> numberedChildren(const ConfigDocument &document,
                                            const NumberedList &list);

// One entry of a list as it is to be stored.
struct NumberedEntry
{
    QString name; // as read; empty for an entry the user made or edited
    bool isReadable = false;
};

// The names the entries are stored under, in their order. An unreadable entry keeps its own name,
// and so does a readable one whose name a later unreadable entry repeats, so that what was
// refused stays refused; the other entries are numbered 1, 2, ... into the names left free.
QStringList storedEntryNames(const NumberedList &list, const std::vector<NumberedEntry> &entries);

// The value of the attribute of that name, none when the entry has no such attribute.
std::optional<QString> attributeValue(const QList<ConfigAttribute> &attributes, QStringView name);
// name="value" name2="value2", as the file holds them: for the lines that name an entry.
QString attributesText(const QList<ConfigAttribute> &attributes);

} // namespace zelora
