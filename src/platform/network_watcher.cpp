#include "platform/network_watcher.h"

#include "platform/trigger_log.h"

namespace zelora {

NetworkWatcher::NetworkWatcher(QObject *parent)
    : QObject(parent)
{
    if (!QNetworkInformation::loadDefaultBackend()) {
        qCDebug(lcTriggers) << "no network information backend: the network is not watched";
        return;
    }
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            &NetworkWatcher::reachabilityChanged);
}

QNetworkInformation::Reachability NetworkWatcher::reachability() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    return information ? information->reachability() : QNetworkInformation::Reachability::Unknown;
}

} // namespace zelora
