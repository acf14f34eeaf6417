#include "settings/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelora {

namespace {

QString systemError(const char *step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Every byte, or the reason: a full disk shows up as a short write or at fsync, never later.
QString writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemError("write");
        written += n;
    }
    if (::fsync(fd) != 0)
        return systemError("fsync");
    return {};
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return systemError("create");
    // mkstemp makes the file 0600; the settings file has the mode of a file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    QString error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error.isEmpty())
        error = systemError("close");
    if (error.isEmpty() && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = systemError("rename");
    if (!error.isEmpty())
        ::unlink(temporary.constData());
    return error;
}

} // namespace zelora
