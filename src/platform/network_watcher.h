// Tells how far the network reaches, as the desktop's network service says (Qt's network
// information backend: NetworkManager on Linux).
#pragma once

#include <QNetworkInformation>
#include <QObject>

namespace zelora {

class NetworkWatcher : public QObject
{
    Q_OBJECT
public:
    // Loads the system's backend; without one, reachability() stays Unknown and no change comes.
    explicit NetworkWatcher(QObject *parent = nullptr);

    QNetworkInformation::Reachability reachability() const;

signals:
    void reachabilityChanged(QNetworkInformation::Reachability reachability);
};

} // namespace zelora
