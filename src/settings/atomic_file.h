// Replacing a file so that a reader sees either the old bytes or the new ones, never a part.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora {

// Writes the bytes to a temporary file beside `path`, flushes and syncs it, and renames it over
// `path`. Returns an empty string on success, else why it failed; on failure `path` keeps its old
// bytes (or stays absent) and no temporary file is left behind.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace zelora
