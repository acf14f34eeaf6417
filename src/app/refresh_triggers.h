// Hands the desktop's news to the refresh cycle: the machine waking up, and the network's reach.
#pragma once

#include "fetch/refresh_cycle.h"
#include "platform/network_watcher.h"
#include "platform/sleep_watcher.h"

#include <QObject>

namespace zelora {

Reachability reachabilityFrom(QNetworkInformation::Reachability reachability);

class RefreshTriggers : public QObject
{
public:
    // Tells `cycle` the network's reach at once, so an automatic refresh offline sends nothing
    // from the first one on.
    explicit RefreshTriggers(RefreshCycle &cycle, QObject *parent = nullptr);

private:
    SleepWatcher m_sleep;
    NetworkWatcher m_network;
};

} // namespace zelora
