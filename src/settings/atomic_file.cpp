#include "settings/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace zelora {

#ifdef Q_OS_UNIX

namespace {

QString failure(const char *step, int error)
{
    return QString::fromLatin1(step) + u": "_s + qt_error_string(error);
}

// The file to replace: the target of a symbolic link, so that a linked settings file stays linked.
QByteArray targetPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return QFile::encodeName(target);
    }
    return QFile::encodeName(path);
}

// Opens a new file beside `target` that no other process made: O_EXCL with a random suffix.
int createTemporary(const QByteArray &target, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36)
            + ".tmp";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// write() may take fewer bytes than asked, or be interrupted; a zero return is a full device too.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written == 0 ? ENOSPC : errno;
        data += written;
        left -= written;
    }
    return 0;
}

// Writes and syncs the temporary file and closes it; the reason of the first failure, or empty.
QString fillTemporary(int fd, const QByteArray &target, const QByteArray &bytes)
{
    // The replacement keeps the old file's permissions, as an edit in place would.
    struct stat old
    {
    };
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    QString reason;
    if (const int error = writeAll(fd, bytes))
        reason = failure("write", error);
    else if (::fsync(fd) != 0)
        reason = failure("fsync", errno);
    // close() reports what a network or quota file system only finds out at the end.
    if (::close(fd) != 0 && reason.isEmpty() && errno != EINTR)
        reason = failure("close", errno);
    return reason;
}

// Once the rename is done the new file is in place; a directory that cannot be synced (some file
// systems refuse it) leaves it there, so that is not a failure.
void syncDirectory(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray directory = slash < 0 ? QByteArray(".")
        : slash == 0                       ? "/"
                                           : target.left(slash);
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = targetPath(path);
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure("create", errno);
    QString reason = fillTemporary(fd, target, bytes);
    if (reason.isEmpty() && ::rename(temporary.constData(), target.constData()) != 0)
        reason = failure("rename", errno);
    if (!reason.isEmpty()) {
        ::unlink(temporary.constData());
        return reason;
    }
    syncDirectory(target);
    return {};
}

#else

// Elsewhere rename() does not replace: the old file is moved aside first and put back if the new
// one cannot take its place.
QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + u".new"_s;
    const QString aside = path + u".old"_s;
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file.errorString();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        QFile::remove(temporary);
        return reason.isEmpty() ? u"write failed"_s : reason;
    }
    QFile::remove(aside);
    const bool hadOld = QFile::exists(path);
    if (hadOld && !QFile::rename(path, aside)) {
        QFile::remove(temporary);
        return u"cannot move the old file aside"_s;
    }
    if (!QFile::rename(temporary, path)) {
        if (hadOld)
            QFile::rename(aside, path);
        QFile::remove(temporary);
        return u"cannot put the new file in place"_s;
    }
    QFile::remove(aside);
    return {};
}

#endif

} // namespace zelora
