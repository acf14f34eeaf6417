// Sends fired alerts to the desktop's notification service on the session bus.
#pragma once

#include "quote/alert_texts.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace zelora {

inline constexpr const char *kAlertAppName = "Zelora";
inline constexpr const char *kAlertDesktopEntry = "org.zelora.Zelora";

class AlertNotifier final : public QObject
{
    Q_OBJECT
public:
    explicit AlertNotifier(QDBusConnection bus, QObject *parent = nullptr);

    // Asks the service to show the notice; the answer comes later, so a slow or missing service
    // never holds the window up.
    void notify(const AlertNotice &notice);

signals:
    // No service took the notice (none on the bus, or it answered with an error); `reason` is the
    // bus's message.
    void undelivered(const zelora::AlertNotice &notice, const QString &reason);

private:
    QDBusConnection m_bus;
};

} // namespace zelora
