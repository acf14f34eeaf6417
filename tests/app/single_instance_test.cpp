// The claim on a settings directory with real lock files and local sockets in the runtime
// directory: who runs, who hands over, and what a request on the socket must look like.
#include "app/single_instance.h"
#include "platform/desktop_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace zelora;

namespace {

class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(settings.isValid()); }

    QString directory() const { return settings.filePath(QStringLiteral("Zelora/")); }

    QTemporaryDir settings;
};

TEST_F(SingleInstanceTest, OneNameForEachDirectoryWhateverItsSpelling)
{
    const InstancePaths paths = instancePathsFor(QStringLiteral("/home/a/.config/Zelora/"));
    EXPECT_NE(paths.lockFile, paths.socket);
    for (const char *same :
         {"/home/a/.config/Zelora", "/home/a/.config/./Zelora/", "/home/a//.config/x/../Zelora"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(instancePathsFor(QString::fromLatin1(same)).socket, paths.socket);
    }
    for (const char *other : {"/home/b/.config/Zelora/", "/home/a/.config/Zelora2/", "/"}) {
        SCOPED_TRACE(other);
        EXPECT_NE(instancePathsFor(QString::fromLatin1(other)).socket, paths.socket);
    }
}

TEST_F(SingleInstanceTest, LaterClaimHandsOverAndTheHolderIsAskedToShow)
{
    SingleInstance holder(directory());
    ASSERT_EQ(holder.claim(), SingleInstance::Claim::Ours);
    QSignalSpy shown(&holder, &SingleInstance::showRequested);

    SingleInstance later(directory());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(shown.wait(10000));
    EXPECT_EQ(shown.size(), 1);

    QTemporaryDir elsewhere;
    SingleInstance other(elsewhere.path());
    EXPECT_EQ(other.claim(), SingleInstance::Claim::Ours);
    QTest::qWait(100);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(SingleInstanceTest, ReleasedClaimCanBeTakenAgain)
{
    {
        SingleInstance first(directory());
        ASSERT_EQ(first.claim(), SingleInstance::Claim::Ours);
    }
    SingleInstance next(directory());
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Ours);
}

// The holder of the lock may not listen yet: a later start waits for its socket rather than
// taking over (which would leave two widgets on one settings file).
TEST_F(SingleInstanceTest, HeldLockWithoutSocketWaitsForTheHolder)
{
    const InstancePaths paths = instancePathsFor(directory());
    QLockFile held(paths.lockFile);
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer::removeServer(paths.socket);
    bool listening = false;
    std::unique_ptr<QThread> holder(QThread::create([&] {
        QLocalServer late;
        QThread::msleep(300);
        listening = late.listen(paths.socket);
        // The kernel queues the connection and the request; nobody needs to accept them.
        QThread::msleep(3000);
    }));
    holder->start();
    SingleInstance later(directory());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HandedOver);
    holder->wait();
    EXPECT_TRUE(listening);
}

TEST_F(SingleInstanceTest, OnlyTheShowRequestShowsAndTheHolderKeepsServing)
{
    SingleInstance holder(directory());
    ASSERT_EQ(holder.claim(), SingleInstance::Claim::Ours);
    QSignalSpy shown(&holder, &SingleInstance::showRequested);
    const QString socketPath = instancePathsFor(directory()).socket;

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int shows;
    };
    const Case cases[] = {
        {"show", "show\n", 1},
        {"other word", "hide\n", 0},
        {"show twice on one line", "showshow\n", 0},
        {"no line end, then silence", "show", 0},
        {"long line", QByteArray(100, 'x') + '\n', 0},
        {"endless", QByteArray(10000, 's'), 0},
        {"show again", "show\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        QLocalSocket client;
        client.connectToServer(socketPath);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(c.bytes);
        client.flush();
        // The holder ends every connection once it has judged it, a silent one after 5 s; the
        // bound leaves room for a busy machine.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, 20000));
        EXPECT_EQ(shown.size(), c.shows);
    }
}

// A runtime directory that is not this user's alone: another owner's, a link to one of ours, or
// none at all with another user's directory where the fallback would be. A listener there at the
// widget's socket name, or in the shared temporary folder, is never asked: the widget runs alone,
// or from a private directory of its own.
TEST_F(SingleInstanceTest, AListenerInADirectoryNotOursAloneIsNeverAsked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a directory to another user needs root";
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    QTemporaryDir own;
    ASSERT_TRUE(
        QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", own.path().toUtf8());
    const QString socketName = QFileInfo(instancePathsFor(directory()).socket).fileName();
    ASSERT_FALSE(socketName.isEmpty());

    const auto strangers = [](const QString &path) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x7777)));
    };
    QTemporaryDir shared;
    strangers(shared.path());
    const QString link = settings.filePath(QStringLiteral("runtime-link"));
    ASSERT_TRUE(QFile::link(own.path(), link));
    // Where Qt would make the runtime directory without XDG_RUNTIME_DIR, taken first by another.
    QTemporaryDir temp;
    strangers(temp.path());
    const QString taken = QDir(temp.path()).filePath(QStringLiteral("runtime-root"));
    ASSERT_TRUE(QDir().mkdir(taken));
    strangers(taken);

    const struct
    {
        QString runtime;
        QString listenIn;
    } cases[] = {{shared.path(), shared.path()}, {link, link}, {{}, taken}, {{}, temp.path()}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.runtime + QStringLiteral(" / ") + c.listenIn).toStdString());
        QLocalServer stranger;
        ASSERT_TRUE(stranger.listen(QDir(c.listenIn).filePath(socketName)));
        if (c.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        qputenv("TMPDIR", temp.path().toUtf8());
        const InstancePaths paths = instancePathsFor(directory());
        EXPECT_TRUE(paths.lockFile.isEmpty()
                    || privateDirectoryProblem(QFileInfo(paths.lockFile).path()).isEmpty())
            << paths.lockFile.toStdString();
        SingleInstance start(directory());
        EXPECT_EQ(start.claim(), SingleInstance::Claim::Ours);
        QTest::qWait(100);
        EXPECT_FALSE(stranger.hasPendingConnections()) << "the stranger was asked";
    }
    const auto restore = [](const char *name, const QByteArray &saved) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    };
    restore("XDG_RUNTIME_DIR", savedRuntime);
    restore("TMPDIR", savedTemp);
}

} // namespace
