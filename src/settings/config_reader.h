// Reading the bytes of a settings file into its values.
#pragma once

#include "settings/config_document.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zelora {

struct ConfigReadResult
{
    enum class Status { Ok, Malformed, WrongRoot };
    Status status = Status::Ok;
    ConfigDocument document; // empty unless Ok
    // Where a Malformed document failed: 1-based line, characters of that line read, and why.
    qint64 line = 0;
    qint64 column = 0;
    QString reason;
};

// The document must be well-formed XML whose root element is named rootName. What it keeps: the
// elements directly below the root and the elements directly below those, with their attributes,
// in document order. Text, comments, processing instructions and deeper elements are accepted
// and dropped. Names are taken as
// written, prefixes included; namespaces are not resolved.
ConfigReadResult readConfig(const QByteArray &xml, QStringView rootName);

} // namespace zelora
