// Replacing a whole file so that it is either the old bytes or the new ones, never a torn or empty
// mix.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora {

// Replaces the file at `path` by `bytes` through a temporary file in the same directory: every byte
// written, flushed, fsync'ed, renamed over the old file, the directory fsync'ed. On any failure
// (short write, ENOSPC at write/flush/fsync/close, rename) the old file is kept byte for byte, the
// temporary file is removed, and the reason is returned; an empty string means success.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace zelora
