// The project's test fixtures under tests/fixtures, read whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace zelora::test {

// `relative` is a path below tests/fixtures, e.g. "app/three_quotes.html".
QString fixturePath(const QString &relative);
// The file's bytes; empty, and a test failure, when it cannot be read.
QByteArray fixture(const QString &relative);
std::string fixtureText(const QString &relative);

} // namespace zelora::test
