#include "history/history_location.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace zelora {

QString historyDirectory()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation);
#else
    // Qt knows the state directory from 6.7 on; before that we follow the XDG rule ourselves:
    // a relative XDG_STATE_HOME counts as unset.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return QDir::cleanPath(base + QStringLiteral("/Zelora"));
}

} // namespace zelora
