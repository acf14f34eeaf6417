/*
 * Tests for writeFileAtomically, which returns an empty string on success and otherwise a reason
 * that starts with the step that failed ("create: ", "rename: ", "write: "). The tests expect the
 * whole file to be replaced, its permission bits kept, and a symbolic link at the path written
 * through rather than replaced. They also expect no temporary file to be left beside the target,
 * whether the write succeeds or fails. On a small tmpfs with too little room, a failed write must
 * leave the old bytes in place, and the same write must succeed once space is released.
 */
#include "settings/atomic_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zelora {
namespace {

using test::fileBytes;
using test::writeFileBytes;

// Lists every name in the directory, hidden ones included but not . and .., sorted, so a leftover
// temporary file of any name would show up.
QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                     QDir::Name);
}

TEST(AtomicFile, ReplacesTheWholeFileKeepingItsModeAndLeavesNothingBeside)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("Zelora.cfg"));
    EXPECT_EQ(writeFileAtomically(path, "first"), QString());
    EXPECT_EQ(fileBytes(path), "first");

    // The permissions are changed before the second write, so the check below shows that they
    // carried over to the replacement.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(writeFileAtomically(path, "second, longer"), QString());
    EXPECT_EQ(fileBytes(path), "second, longer");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Masking with 07777 drops the file-type bits and compares the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(temp.path()), QStringList {QStringLiteral("Zelora.cfg")});
}

TEST(AtomicFile, ALinkedFileIsWrittenThroughTheLink)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString target = temp.filePath(QStringLiteral("kept.cfg"));
    const QString link = temp.filePath(QStringLiteral("Zelora.cfg"));
    writeFileBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeFileAtomically(link, "new"), QString());
    // The path must still be a link after the write, and the new bytes must land in its target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(target), "new");
}

// A rename that cannot happen (a directory stands at the path) and a directory that does not exist
// both fail with a reason and leave nothing behind.
TEST(AtomicFile, FailuresBeforeTheFileIsInPlaceLeaveEverythingAsItWas)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString directoryAtPath = temp.filePath(QStringLiteral("Zelora.cfg"));
    // A directory with a child stands at the path, so renaming the new file onto it fails.
    ASSERT_TRUE(QDir().mkpath(directoryAtPath + QStringLiteral("/inside")));
    const QString renameReason = writeFileAtomically(directoryAtPath, "bytes");
    EXPECT_TRUE(renameReason.startsWith(QStringLiteral("rename: "))) << renameReason.toStdString();
    // Only the directory is left, so the temporary file was removed after the failed rename.
    EXPECT_EQ(entries(temp.path()), QStringList {QStringLiteral("Zelora.cfg")});
    EXPECT_EQ(entries(directoryAtPath), QStringList {QStringLiteral("inside")});

    const QString createReason
        = writeFileAtomically(temp.filePath(QStringLiteral("missing/Zelora.cfg")), "bytes");
    EXPECT_TRUE(createReason.startsWith(QStringLiteral("create: "))) << createReason.toStdString();
}

// The fault seen with a buffered writer: no space left, yet an empty file renamed over the old one.
// A device that is full, and one with room for a part of the new bytes only (a short write).
TEST(AtomicFile, AFullDeviceKeepsTheOldFileByteForByte)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    test::SmallTmpfs device(temp.path(), 64);
    if (!device.isMounted())
        GTEST_SKIP() << device.whyNotMounted().toStdString();
    const QString path = temp.filePath(QStringLiteral("Zelora.cfg"));
    const QByteArray old
        = "<?xml version=\"1.0\"?>\r\n<config>\r\n  <window left=\"1\"/>\r\n</config>\r\n";
    // 48 KiB, more than the free room in either case below.
    const QByteArray larger(48 * 1024, 'n');
    // A spare room of 0 gives a full device, and 8 KiB gives a short write.
    for (const qint64 spare : {qint64(0), qint64(8 * 1024)}) {
        SCOPED_TRACE(spare);
        writeFileBytes(path, old);
        // Fills the device with the file named "filler", which the listing below expects.
        device.fill(spare);
        const QString reason = writeFileAtomically(path, larger);
        EXPECT_EQ(reason, QStringLiteral("write: No space left on device"));
        // The old bytes must survive both a failed first write and a short write.
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(entries(temp.path()),
                  (QStringList {QStringLiteral("Zelora.cfg"), QStringLiteral("filler")}))
            << "the temporary file is removed";

        // Once space is released, the same 48 KiB write must succeed in each round.
        device.releaseSpace();
        EXPECT_EQ(writeFileAtomically(path, larger), QString()) << "written once there is room";
        EXPECT_EQ(fileBytes(path), larger);
    }
}

} // namespace
} // namespace zelora
