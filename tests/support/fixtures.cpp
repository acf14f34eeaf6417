/*
 * Resolves fixture paths under the directory named by the ZELORA_FIXTURES macro and reads them
 * whole; an unreadable fixture adds a nonfatal failure and yields empty bytes, which fixtureText
 * passes on as an empty string.
 */
#include "tests/support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zelora::test {

QString fixturePath(const QString &relative)
{
    // The macro must expand to a string literal, since it is joined to "/" by literal
    // concatenation.
    return QStringLiteral(ZELORA_FIXTURES "/") + relative;
}

QByteArray fixture(const QString &relative)
{
    QFile file(fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read fixture " << relative.toStdString();
        return {};
    }
    return file.readAll();
}

std::string fixtureText(const QString &relative)
{
    return fixture(relative).toStdString();
}

} // namespace zelora::test
