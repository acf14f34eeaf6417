// Shows notifications through the desktop's notification service, where there is one.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace zelora {

// The name and the desktop entry a notification is sent under.
inline constexpr const char *kNotificationAppName = "Zelora";
inline constexpr const char *kNotificationDesktopEntry = "org.zelora.Zelora";

class DesktopNotifier
{
public:
    // Called at most once, when no service took the notification; `reason` is the bus's message.
    using Undelivered = std::function<void(const QString &reason)>;

    virtual ~DesktopNotifier() = default;

    // Asks the service to show `summary` and `body` (plain texts; the body may have several
    // lines). The answer comes later, so a slow or missing service never holds the caller up; a
    // notifier that goes first drops the answers still to come.
    virtual void notify(const QString &summary, const QString &body, Undelivered undelivered) = 0;
};

// The service on the session bus, or on the bus connection of this name, opened beforehand (a
// test's own bus). Connects to nothing until the first notification.
std::unique_ptr<DesktopNotifier> desktopNotifier(const QString &busConnectionName = {});

// `text` as a notification body: the service may read the body as markup, so '&', '<' and '>'
// are written as entities and nothing else changes.
QString notificationBodyText(const QString &text);

} // namespace zelora
