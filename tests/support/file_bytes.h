// Whole files the tests write and read back, such as a settings file in a temporary directory.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora::test {

// Writes `bytes` as the whole file at `path`; a test failure when it cannot.
void writeFileBytes(const QString &path, const QByteArray &bytes);
// The file's bytes; empty when there is no such file (a file not written is an answer, not a
// failure).
QByteArray fileBytes(const QString &path);

} // namespace zelora::test
