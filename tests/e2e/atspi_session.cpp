/*
 * Starts a private D-Bus session daemon, lets D-Bus activation start the accessibility bus
 * launcher behind it, sets the screen-reader flag, and connects to the accessibility bus so
 * accessible objects can be questioned. Every query goes through call, which gives an empty list
 * on a null object, a missing connection, an error reply or a timeout, so each getter turns a
 * failure into an empty, null or false answer instead of stopping. descendants, find and dump walk
 * the tree recursively with one blocking call per question, so their cost grows with the size of
 * the tree. environment hands a launched process the same buses and directories, and is only
 * meaningful when startError is empty.
 */
#include "tests/e2e/atspi_session.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

namespace {

// Bounds the daemon's start, the wait for its address, the blocking calls made while starting, and
// the shutdown waits.
constexpr int kStartTimeoutMs = 15000;
// One question to a running application; generous for a busy shared machine.
constexpr int kCallTimeoutMs = 10000;

// The registry's root object; its children are the applications on the bus (see applications).
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// Reads one AT-SPI object reference, a (bus name, object path) structure, in that field order.
AtSpiObject readReference(const QDBusArgument &argument)
{
    AtSpiObject object;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> object.service >> path;
    argument.endStructure();
    object.path = path.path();
    return object;
}

// The state set may arrive as a D-Bus array or as a plain variant list; either way the words come
// back in their original order.
QList<uint> readUints(const QVariant &value)
{
    QList<uint> numbers;
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            uint number = 0;
            argument >> number;
            numbers.append(number);
        }
        argument.endArray();
    } else {
        for (const QVariant &item : value.toList())
            numbers.append(item.toUInt());
    }
    return numbers;
}

} // namespace

// If the start fails, the daemon is killed at once; startError holds the reason, and later queries
// answer empty because there is no accessibility connection.
AtSpiSession::AtSpiSession(const QProcessEnvironment &base)
{
    if (!start(base)) {
        m_sessionBus.kill();
        m_sessionBus.waitForFinished(kStartTimeoutMs);
    }
}

// Both connections are dropped by name before the daemon is stopped; the daemon gets a polite
// terminate first and is killed only if it outlives the timeout.
AtSpiSession::~AtSpiSession()
{
    if (m_a11y)
        QDBusConnection::disconnectFromBus(m_a11y->name());
    if (m_session)
        QDBusConnection::disconnectFromBus(m_session->name());
    // The accessibility bus launcher ends by itself when its session bus goes away.
    if (m_sessionBus.state() != QProcess::NotRunning) {
        m_sessionBus.terminate();
        if (!m_sessionBus.waitForFinished(kStartTimeoutMs))
            m_sessionBus.kill();
    }
}

// A session bus of our own; the accessibility bus behind it is started on demand by D-Bus
// activation, as on a desktop, with its socket in our own runtime directory.
bool AtSpiSession::start(const QProcessEnvironment &base)
{
    if (!m_home.isValid()) {
        m_startError = QStringLiteral("no temporary directory");
        return false;
    }
    const QString runtime = m_home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Owner-only access, the mode the XDG base directory spec asks of a runtime directory.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // m_environment is what launched processes get; HOME, config and cache are added below only
    // for the daemon and what it activates.
    m_environment = base;
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The widget records prices there: never into the machine's own history.
    m_environment.insert(QStringLiteral("XDG_STATE_HOME"),
                         m_home.filePath(QStringLiteral("state")));

    QProcessEnvironment busEnvironment = m_environment;
    busEnvironment.insert(QStringLiteral("HOME"), m_home.path());
    busEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                          m_home.filePath(QStringLiteral("config")));
    busEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"),
                          m_home.filePath(QStringLiteral("cache")));
    // Without this, an inherited address could point the new daemon, and anything it activates, at
    // an outer session bus.
    busEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_sessionBus.setProcessEnvironment(busEnvironment);
    m_sessionBus.setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon as this QProcess's child so it can be stopped; --print-address=1
    // writes its address to stdout.
    m_sessionBus.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    if (!m_sessionBus.waitForStarted(kStartTimeoutMs)) {
        m_startError = QStringLiteral("dbus-daemon did not start (is the dbus-daemon package "
                                      "installed?)");
        return false;
    }
    QByteArray announced;
    // Reads stdout until a full line arrives, or stops early if the daemon has already exited.
    const bool answered = QTest::qWaitFor(
        [&] {
            announced += m_sessionBus.readAllStandardOutput();
            return announced.contains('\n') || m_sessionBus.state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    // trimmed drops the newline; a daemon that exits silently leaves this empty, and its stderr
    // becomes the error.
    const QString sessionAddress = QString::fromLocal8Bit(announced).trimmed();
    if (!answered || sessionAddress.isEmpty()) {
        m_startError = QStringLiteral("dbus-daemon announced no address: ")
            + QString::fromLocal8Bit(m_sessionBus.readAllStandardError());
        return false;
    }
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    // The connection is named so the destructor can disconnect it by that name.
    m_session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("e2e-session"));
    if (!m_session->isConnected()) {
        m_startError = QStringLiteral("cannot connect to the session bus");
        return false;
    }

    // Asking for the address starts at-spi-bus-launcher; a screen reader then says it runs, which
    // is what makes applications expose themselves.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // This blocking call makes D-Bus activate the launcher; a reply without arguments counts as
    // having no accessibility bus.
    const QDBusMessage address = m_session->call(ask, QDBus::Block, kStartTimeoutMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        m_startError = QStringLiteral("no accessibility bus (is at-spi2-core installed?): ")
            + address.errorMessage();
        return false;
    }
    // The reply to this Set is not checked; any failure shows up later, when the application never
    // appears.
    QDBusMessage enable = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"),
                         QVariant::fromValue(QDBusVariant(true))});
    m_session->call(enable, QDBus::Block, kStartTimeoutMs);

    // The first argument of GetAddress's reply is the accessibility bus address.
    m_a11y = QDBusConnection::connectToBus(address.arguments().constFirst().toString(),
                                           QStringLiteral("e2e-a11y"));
    if (!m_a11y->isConnected()) {
        m_startError = QStringLiteral("cannot connect to the accessibility bus");
        return false;
    }
    return true;
}

QProcessEnvironment AtSpiSession::environment() const
{
    return m_environment;
}

// Synchronous call to one object; an empty list means "no answer" to every caller, whether the
// object was null, there was no connection, or the call failed or timed out.
QList<QVariant> AtSpiSession::call(const AtSpiObject &object, const QString &interface,
                                   const QString &method, const QList<QVariant> &arguments) const
{
    if (!m_a11y || object.isNull())
        return {};
    QDBusMessage message
        = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_a11y->call(message, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>();
}

// Properties.Get returns the value wrapped in a D-Bus variant, which is unwrapped here; no reply
// gives an invalid QVariant.
QVariant AtSpiSession::property(const AtSpiObject &object, const QString &interface,
                                const QString &name) const
{
    const QList<QVariant> reply = call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {interface, name});
    return reply.isEmpty() ? QVariant() : reply.constFirst().value<QDBusVariant>().variant();
}

// call gives an empty list both for Set's empty reply and for a failure, so reading CurrentValue
// back and finding it equal to value is what decides the result.
bool AtSpiSession::setCurrentValue(const AtSpiObject &object, double value) const
{
    const QDBusVariant wrapped {QVariant(value)};
    return m_a11y && !object.isNull()
        && call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue"),
                 QVariant::fromValue(wrapped)})
               .isEmpty()
        && property(object, QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue"))
               .toDouble()
        == value;
}

// True only when SetTextContents answers with a true boolean.
bool AtSpiSession::setTextContents(const AtSpiObject &object, const QString &text) const
{
    const QList<QVariant> reply = call(object, QStringLiteral("org.a11y.atspi.EditableText"),
                                       QStringLiteral("SetTextContents"), {text});
    return !reply.isEmpty() && reply.constFirst().toBool();
}

// The applications are the registry root's children, re-read on each call.
QList<AtSpiObject> AtSpiSession::applications() const
{
    return children({QStringLiteral("org.a11y.atspi.Registry"), kRootPath});
}

// Polls the applications by their accessible name and keeps the first match.
AtSpiObject AtSpiSession::waitForApplication(const QString &name, int timeoutMs) const
{
    AtSpiObject found;
    // When the wait runs out, found stays null: that is the answer.
    (void)QTest::qWaitFor(
        [&] {
            for (const AtSpiObject &candidate : applications()) {
                if (this->name(candidate) == name) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString AtSpiSession::name(const AtSpiObject &object) const
{
    return property(object, kAccessible, QStringLiteral("Name")).toString();
}

// The role as text, such as "push button" or "status bar", which is what the tests match on.
QString AtSpiSession::roleName(const AtSpiObject &object) const
{
    const QList<QVariant> reply = call(object, kAccessible, QStringLiteral("GetRoleName"));
    return reply.isEmpty() ? QString() : reply.constFirst().toString();
}

// GetChildren answers with an array of references; an unanswered call gives no children.
QList<AtSpiObject> AtSpiSession::children(const AtSpiObject &object) const
{
    QList<AtSpiObject> children;
    const QList<QVariant> reply = call(object, kAccessible, QStringLiteral("GetChildren"));
    if (reply.isEmpty())
        return children;
    const auto argument = reply.constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd())
        children.append(readReference(argument));
    argument.endArray();
    return children;
}

QStringList AtSpiSession::interfaces(const AtSpiObject &object) const
{
    const QList<QVariant> reply = call(object, kAccessible, QStringLiteral("GetInterfaces"));
    return reply.isEmpty() ? QStringList() : reply.constFirst().toStringList();
}

// GetState answers with 32-bit words; state n is bit n % 32 of word n / 32, so state 40 is bit 8
// of the second word. A word missing from the reply reads as not set.
bool AtSpiSession::hasState(const AtSpiObject &object, AtSpiState state) const
{
    const QList<QVariant> reply = call(object, kAccessible, QStringLiteral("GetState"));
    const QList<uint> words = reply.isEmpty() ? QList<uint>() : readUints(reply.constFirst());
    const int bit = int(state);
    return words.size() > bit / 32 && (words[bit / 32] >> (bit % 32) & 1u);
}

// nullopt means the object has no Text interface; otherwise the whole text, from 0 to
// CharacterCount, is read, and a failed GetText gives an empty string.
std::optional<QString> AtSpiSession::text(const AtSpiObject &object) const
{
    const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
    if (!interfaces(object).contains(textInterface))
        return std::nullopt;
    const int count = property(object, textInterface, QStringLiteral("CharacterCount")).toInt();
    const QList<QVariant> reply
        = call(object, textInterface, QStringLiteral("GetText"), {0, count});
    return reply.isEmpty() ? QString() : reply.constFirst().toString();
}

QRect AtSpiSession::extents(const AtSpiObject &object) const
{
    constexpr uint kScreenCoordinates = 0;
    const QList<QVariant> reply
        = call(object, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
               {QVariant::fromValue(kScreenCoordinates)});
    if (reply.isEmpty())
        return {};
    const auto argument = reply.constFirst().value<QDBusArgument>();
    // Read in the order x, y, width, height; an unanswered call gives an empty QRect.
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return {x, y, width, height};
}

// Each action is a (name, description, key binding) structure; only the names are kept, and a
// name's position in the list is the index doAction takes.
QStringList AtSpiSession::actionNames(const AtSpiObject &object) const
{
    QStringList names;
    const QList<QVariant> reply
        = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    if (reply.isEmpty())
        return names;
    const auto argument = reply.constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name, description, keyBinding;
        argument.beginStructure();
        argument >> name >> description >> keyBinding;
        argument.endStructure();
        names.append(name);
    }
    argument.endArray();
    return names;
}

// True only when DoAction answers with a true boolean.
bool AtSpiSession::doAction(const AtSpiObject &object, int index) const
{
    const QList<QVariant> reply = call(object, QStringLiteral("org.a11y.atspi.Action"),
                                       QStringLiteral("DoAction"), {index});
    return !reply.isEmpty() && reply.constFirst().toBool();
}

// Pre-order: the object itself comes first, then each child's whole subtree, with one GetChildren
// call per object.
QList<AtSpiObject> AtSpiSession::descendants(const AtSpiObject &object) const
{
    QList<AtSpiObject> all {object};
    for (const AtSpiObject &child : children(object))
        all.append(descendants(child));
    return all;
}

// Returns the first match in pre-order that has both the role and the name; each object visited
// costs a role query and a name query.
std::optional<AtSpiObject> AtSpiSession::find(const AtSpiObject &root, const QString &roleName,
                                              const QString &name) const
{
    for (const AtSpiObject &object : descendants(root)) {
        if (this->roleName(object) == roleName && this->name(object) == name)
            return object;
    }
    return std::nullopt;
}

// One line per object, indented two spaces per depth level, holding role, quoted name, then any
// text, actions, states and extents; depth 2 is four spaces.
QString AtSpiSession::dump(const AtSpiObject &root) const
{
    QString out;
    // std::function lets the lambda call itself for the children.
    const std::function<void(const AtSpiObject &, int)> write = [&](const AtSpiObject &object,
                                                                    int depth) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + QLatin1Char('[') + roleName(object)
            + QStringLiteral("] \"") + name(object) + QLatin1Char('"');
        if (const std::optional<QString> content = text(object))
            line += QStringLiteral(" text=\"") + *content + QLatin1Char('"');
        const QStringList actions = actionNames(object);
        if (!actions.isEmpty())
            line += QStringLiteral(" actions=") + actions.join(QLatin1Char(','));
        // Only these four states are written, and only those that are set.
        const std::pair<AtSpiState, const char *> states[] = {{AtSpiState::Showing, "showing"},
                                                              {AtSpiState::Busy, "busy"},
                                                              {AtSpiState::Focusable, "focusable"},
                                                              {AtSpiState::Focused, "focused"}};
        QStringList shown;
        for (const auto &[state, label] : states) {
            if (hasState(object, state))
                shown.append(QLatin1String(label));
        }
        if (!shown.isEmpty())
            line += QStringLiteral(" states=") + shown.join(QLatin1Char(','));
        const QRect box = extents(object);
        line += QStringLiteral(" at %1,%2 %3x%4")
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height());
        out += line + QLatin1Char('\n');
        for (const AtSpiObject &child : children(object))
            write(child, depth + 1);
    };
    write(root, 0);
    return out;
}
