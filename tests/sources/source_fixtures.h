// The answers the reader tests read: the shared captured ones and the project's own fixtures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace zelora::test {

// A captured answer of a public source, from the shared test data.
inline QByteArray capturedAnswer(const char *name)
{
    QFile file(QStringLiteral(ZELORA_TESTDATA "/sources/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// An answer written for these tests, under tests/fixtures/sources.
inline QByteArray fixtureAnswer(const char *name)
{
    QFile file(QStringLiteral(ZELORA_FIXTURES "/sources/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace zelora::test
