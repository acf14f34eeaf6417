/*
 * Writes and reads whole test files: a write that cannot open the file or write every byte records
 * a fatal failure, which returns from this helper only, and a read of a missing file gives empty
 * bytes.
 */
#include "tests/support/file_bytes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zelora::test {

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray fileBytes(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace zelora::test
