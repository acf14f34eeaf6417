#include "platform/desktop_platform.h"

namespace zelora {

// No POSIX signals to catch: the window system's own close request is the only orderly end.
std::unique_ptr<TerminationSignals> TerminationSignals::claim()
{
    return nullptr;
}

QString privateDirectoryProblem(const QString &)
{
    return {};
}

// The temporary directory of a system without user ids in its paths is the user's own.
QByteArray userTag()
{
    return QByteArray();
}

} // namespace zelora
