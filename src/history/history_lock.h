// An advisory lock (flock) on the history's lock file, so that two processes never write the
// history at once. The lock file is never replaced, unlike the history file a trim renames over.
#pragma once

#include <string>

namespace zelora {

enum class LockWait { No, Yes };

class HistoryLock
{
public:
    HistoryLock(const std::string &lockPath, LockWait wait);
    ~HistoryLock();
    HistoryLock(const HistoryLock &) = delete;
    HistoryLock &operator=(const HistoryLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace zelora
