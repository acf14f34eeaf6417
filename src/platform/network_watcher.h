// Tells how far the network reaches, as NetworkManager on the system bus says.
#pragma once

#include <QNetworkInformation>
#include <QObject>

class QDBusPendingCallWatcher;

namespace zelora {

// Speaks Qt's words for reach (QNetworkInformation::Reachability) but asks NetworkManager itself:
// Qt's own backend loader brings in every network plugin and the GLib stack behind one of them,
// about a megabyte more for the same one answer.
class NetworkWatcher : public QObject
{
    Q_OBJECT
public:
    // Asks for the state without waiting; until the answer, reachability() is Unknown. Without a
    // system bus or NetworkManager on it, it stays Unknown and no change comes.
    explicit NetworkWatcher(QObject *parent = nullptr);

    QNetworkInformation::Reachability reachability() const { return m_reachability; }

signals:
    void reachabilityChanged(QNetworkInformation::Reachability reachability);

private slots:
    void stateChanged(uint state);
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated);
    void stateAnswered(QDBusPendingCallWatcher *call);

private:
    void askState();

    QNetworkInformation::Reachability m_reachability = QNetworkInformation::Reachability::Unknown;
};

} // namespace zelora
