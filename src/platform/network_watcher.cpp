#include "platform/network_watcher.h"

#include "platform/trigger_log.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace zelora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// NetworkManager's NMState values.
QNetworkInformation::Reachability reachabilityOf(uint state)
{
    using Reach = QNetworkInformation::Reachability;
    switch (state) {
    case 20: // disconnected
    case 30: // disconnecting: no point in starting a request now
        return Reach::Disconnected;
    case 50: // connected, this machine only
        return Reach::Local;
    case 60: // connected, the local network only
        return Reach::Site;
    case 70: // connected, the internet
        return Reach::Online;
    default: // unknown (0), asleep (10), connecting (40), or a value of a later version
        return Reach::Unknown;
    }
}

} // namespace

NetworkWatcher::NetworkWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcTriggers) << "no system bus, the network is not watched:"
                            << bus.lastError().message();
        return;
    }
    // Both: older versions tell a change by StateChanged alone, later ones may drop it.
    bus.connect(kService, kPath, kInterface, QStringLiteral("StateChanged"), this,
                SLOT(stateChanged(uint)));
    bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    askState();
}

void NetworkWatcher::askState()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kProperties,
                                                      QStringLiteral("Get"));
    ask << kInterface << QStringLiteral("State");
    // Where NetworkManager is installed but not running, asking must not start it.
    ask.setAutoStartService(false);
    auto *call = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &NetworkWatcher::stateAnswered);
}

void NetworkWatcher::stateAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        qCDebug(lcTriggers) << "no network manager, the network is not watched:"
                            << reply.error().message();
        return;
    }
    stateChanged(reply.value().variant().toUInt());
}

void NetworkWatcher::stateChanged(uint state)
{
    const QNetworkInformation::Reachability reachability = reachabilityOf(state);
    if (reachability == m_reachability)
        return;
    m_reachability = reachability;
    emit reachabilityChanged(reachability);
}

void NetworkWatcher::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                       const QStringList &)
{
    const auto state = changed.constFind(QStringLiteral("State"));
    if (interface == kInterface && state != changed.constEnd())
        stateChanged(state->toUInt());
}

} // namespace zelora
