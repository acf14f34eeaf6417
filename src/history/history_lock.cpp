/*
 * Holds an exclusive flock on the lock file for the object's life; m_fd is set only once the lock
 * is taken.
 */
#include "history/history_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zelora {

HistoryLock::HistoryLock(const std::string &lockPath, LockWait wait)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // With LockWait::No, a lock held elsewhere fails at once instead of blocking.
    const int operation = wait == LockWait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
    int status;
    do {
        status = ::flock(fd, operation);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

HistoryLock::~HistoryLock()
{
    // Closing the only descriptor of this open file releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace zelora
