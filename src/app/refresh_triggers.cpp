/*
 * Passes two kinds of news to a RefreshCycle: the sleep watcher's resume, and the network
 * watcher's reach translated into the cycle's own Reachability.
 */
#include "app/refresh_triggers.h"

namespace zelora {

Reachability reachabilityFrom(QNetworkInformation::Reachability reachability)
{
    // Unknown, and any value outside the listed cases, falls through to Reachability::Unknown.
    switch (reachability) {
    case QNetworkInformation::Reachability::Unknown:
        break;
    case QNetworkInformation::Reachability::Disconnected:
        return Reachability::Disconnected;
    case QNetworkInformation::Reachability::Local:
        return Reachability::Local;
    case QNetworkInformation::Reachability::Site:
        return Reachability::Site;
    case QNetworkInformation::Reachability::Online:
        return Reachability::Online;
    }
    return Reachability::Unknown;
}

RefreshTriggers::RefreshTriggers(RefreshCycle &cycle, QObject *parent)
    : QObject(parent)
{
    connect(&m_sleep, &SleepWatcher::resumed, &cycle, &RefreshCycle::resumed);
    connect(&m_network, &NetworkWatcher::reachabilityChanged, &cycle,
            [&cycle](QNetworkInformation::Reachability reachability) {
                cycle.reachabilityChanged(reachabilityFrom(reachability));
            });
    // Without this call, the cycle would learn nothing about the network until the first change is
    // signalled.
    cycle.reachabilityChanged(reachabilityFrom(m_network.reachability()));
}

} // namespace zelora
