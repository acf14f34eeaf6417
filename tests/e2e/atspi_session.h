// A private D-Bus session with the AT-SPI accessibility bus for one end-to-end test, and a small
// AT-SPI client that reads and drives applications over it the way a screen reader does.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// One object on the accessibility bus.
struct AtSpiObject
{
    QString service;
    QString path;

    bool isNull() const
    {
        return service.isEmpty() || path == QLatin1String("/org/a11y/atspi/null");
    }
    bool operator==(const AtSpiObject &) const = default;
};

// A few AT-SPI states, by their numbers in the protocol.
enum class AtSpiState { Busy = 3, Focusable = 11, Focused = 12, Showing = 25, Visible = 30 };

class AtSpiSession
{
public:
    // base: the environment the bus programs run in (the display, above all).
    explicit AtSpiSession(const QProcessEnvironment &base);
    ~AtSpiSession();
    AtSpiSession(const AtSpiSession &) = delete;
    AtSpiSession &operator=(const AtSpiSession &) = delete;

    // Empty once the session bus and the accessibility bus answer; otherwise what went wrong.
    QString startError() const { return m_startError; }
    // base with the session bus and a private runtime directory, for the programs under test.
    QProcessEnvironment environment() const;

    // The applications registered on the accessibility bus.
    QList<AtSpiObject> applications() const;
    // The application of that name once it has registered, waiting up to `timeoutMs` for it; a
    // null object when it did not.
    AtSpiObject waitForApplication(const QString &name, int timeoutMs) const;

    QString name(const AtSpiObject &object) const;
    QString roleName(const AtSpiObject &object) const;
    QList<AtSpiObject> children(const AtSpiObject &object) const;
    QStringList interfaces(const AtSpiObject &object) const;
    bool hasState(const AtSpiObject &object, AtSpiState state) const;
    // The whole text of the Text interface; nothing when the object has none.
    std::optional<QString> text(const AtSpiObject &object) const;
    // Extents in screen coordinates.
    QRect extents(const AtSpiObject &object) const;
    QStringList actionNames(const AtSpiObject &object) const;
    bool doAction(const AtSpiObject &object, int index) const;
    // The Value interface's current value, set as an assistive tool sets it.
    bool setCurrentValue(const AtSpiObject &object, double value) const;
    // The EditableText interface's whole text, replaced.
    bool setTextContents(const AtSpiObject &object, const QString &text) const;

    // Depth first, the object itself included.
    QList<AtSpiObject> descendants(const AtSpiObject &object) const;
    // The first descendant with this role name and accessible name.
    std::optional<AtSpiObject> find(const AtSpiObject &root, const QString &roleName,
                                    const QString &name) const;
    // One line per object, indented by depth: role, name, text, states that matter, extents.
    QString dump(const AtSpiObject &root) const;

private:
    bool start(const QProcessEnvironment &base);
    QVariant property(const AtSpiObject &object, const QString &interface,
                      const QString &name) const;
    QList<QVariant> call(const AtSpiObject &object, const QString &interface, const QString &method,
                         const QList<QVariant> &arguments = {}) const;

    QTemporaryDir m_home;
    QProcess m_sessionBus;
    QProcessEnvironment m_environment;
    QString m_startError;
    std::optional<QDBusConnection> m_session;
    std::optional<QDBusConnection> m_a11y;
};
