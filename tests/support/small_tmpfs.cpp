/*
 * Mounts a tmpfs of the given size over a directory when constructed and detaches it when
 * destroyed. fill() uses up its free space with one filler file, and releaseSpace() deletes that
 * file. A failed mount leaves the object unmounted, with errno's text kept for the skip message.
 */
#include "tests/support/small_tmpfs.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zelora::test {

SmallTmpfs::SmallTmpfs(const QString &directory, int kibibytes)
    : m_path(QFile::encodeName(directory))
{
    // The size is in KiB, so the default 64 gives "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (::mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        == 0)
        m_mounted = true;
    else
        m_whyNot = QStringLiteral("cannot mount a small tmpfs here (needs CAP_SYS_ADMIN): ")
            + QString::fromLocal8Bit(std::strerror(errno));
}

SmallTmpfs::~SmallTmpfs()
{
    if (m_mounted)
        ::umount2(m_path.constData(), MNT_DETACH);
}

QString SmallTmpfs::fillerPath() const
{
    return QFile::decodeName(m_path) + QStringLiteral("/filler");
}

void SmallTmpfs::fill(qint64 spareBytes)
{
    const QByteArray filler = QFile::encodeName(fillerPath());
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const QByteArray page(512, 'f');
    for (;;) {
        struct statvfs space
        {
        };
        ASSERT_EQ(::statvfs(m_path.constData(), &space), 0);
        const qint64 left = qint64(space.f_bavail) * qint64(space.f_frsize);
        if (left <= spareBytes)
            break;
        // The last write is cut to land on the spare amount: 1300 bytes left with 1000 spare
        // writes 300.
        const qint64 chunk = std::min<qint64>(page.size(), left - spareBytes);
        // A failed or empty write, such as on a full device, ends the filling.
        if (::write(fd, page.constData(), size_t(chunk)) <= 0)
            break;
    }
    ::close(fd);
}

void SmallTmpfs::releaseSpace()
{
    ::unlink(QFile::encodeName(fillerPath()).constData());
}

} // namespace zelora::test
