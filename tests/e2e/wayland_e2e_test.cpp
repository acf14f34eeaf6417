// The built widget as a native Wayland client of a headless weston: it shows its panel, and a
// SIGTERM ends it cleanly without touching the saved position, which only X11 sessions can know.
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"
#include "tests/support/zelora_launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// Bounds weston's start, each screenshot and the widget's exit alike.
constexpr int kWaitMs = 15000;

// A weston of its own, headless and drawn in software, with the screenshot protocol open.
class Weston
{
public:
    // Failures are reported only through m_startError. The socket name carries the test process
    // id, so two test runs never share a socket, and it is created in a private XDG_RUNTIME_DIR.
    Weston()
    {
        if (!m_runtime.isValid()) {
            m_startError = QStringLiteral("no temporary directory");
            return;
        }
        m_socket = QStringLiteral("zelora-e2e-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        // Stripped so nothing of the caller's own display session reaches weston.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_weston.setProcessEnvironment(env);
        // Merged output, so the error message built from readAll holds both stdout and stderr.
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--use-pixman"), QStringLiteral("--width=1024"),
                        QStringLiteral("--height=768"), QStringLiteral("--socket=") + m_socket,
                        QStringLiteral("--debug")});
        // Done once the socket file appears in the runtime directory, or once weston has exited.
        const bool ready = QTest::qWaitFor(
            [&] {
                return QFile::exists(m_runtime.filePath(m_socket))
                    || m_weston.state() == QProcess::NotRunning;
            },
            kWaitMs);
        // `ready` is also true when weston exits, so the state is checked again here to tell a
        // crash from a start.
        if (!ready || m_weston.state() == QProcess::NotRunning)
            m_startError = QStringLiteral("weston did not start: ")
                + QString::fromLocal8Bit(m_weston.readAll());
    }

    ~Weston()
    {
        m_weston.terminate();
        // SIGTERM first; kill only if weston is still running after 5 s.
        if (!m_weston.waitForFinished(5000)) {
            m_weston.kill();
            m_weston.waitForFinished(2000);
        }
    }

    QString startError() const { return m_startError; }

    // Points clients at this weston's runtime directory and socket and forces Qt onto Wayland;
    // with DISPLAY removed there is no X to fall back to.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // The whole output, through weston-screenshooter (which writes into its working directory).
    QImage screenshot() const
    {
        // A fresh directory for each shot, removed on return; the first PNG found is the picture.
        QTemporaryDir shots;
        QProcess shooter;
        shooter.setProcessEnvironment(clientEnvironment());
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        // A null image on any failure; the caller simply tries again.
        if (!shooter.waitForFinished(kWaitMs) || shooter.exitCode() != 0)
            return QImage();
        const QStringList files = QDir(shots.path()).entryList({QStringLiteral("*.png")});
        return files.isEmpty() ? QImage() : QImage(shots.filePath(files.constFirst()));
    }

private:
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_weston;
    QString m_startError;
};

// The panel's main area (#303030 at 95 % over the desktop) covers 244 x 114 pixels; nothing of
// weston's own is that flat dark grey.
bool showsThePanel(const QImage &screen)
{
    // Counts pixels that are grey within 3 levels and lie between 40 and 62 per channel. #303030
    // is 48 per channel, so the panel lands inside that range even at 95 % over the desktop; a
    // pixel of (50,49,51) has spread 2 and counts, one of (48,48,70) does not.
    int panel = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb p = screen.pixel(x, y);
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            panel += high - low <= 3 && low >= 40 && high <= 62;
        }
    }
    // The area is 244 × 114 = 27816 pixels; 20000 leaves room for the parts of it drawn over by
    // text.
    return panel >= 20000;
}

TEST(ZeloraOnWayland, ShowsThePanelAndEndsOnSigtermWithTheSavedPositionUntouched)
{
    // The test is skipped, not failed, when either tool is missing.
    for (const char *tool : {"weston", "weston-screenshooter"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs " << tool << " (scripts/setup.sh --tests installs weston)";
    }
    Weston weston;
    ASSERT_TRUE(weston.startError().isEmpty()) << weston.startError().toStdString();

    zelora::test::SettingsHome home;
    // A saved position: the test expects a Wayland run to leave it byte for byte as written.
    const QByteArray saved = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                             "  <window top=\"50\" left=\"70\"/>\r\n</config>\r\n";
    home.write(saved);

    zelora::test::ScriptedServer site {zelora::test::counterReply()};
    const auto widget = zelora::test::startZelora(
        zelora::test::zeloraEnvironment(weston.clientEnvironment(), home, site.hostPort()));
    ASSERT_EQ(widget->state(), QProcess::Running);

    QImage screen;
    // Screenshots are retried until the panel shows, because the first ones may be taken before
    // the widget has drawn anything.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = weston.screenshot();
            return !screen.isNull() && showsThePanel(screen);
        },
        kWaitMs))
        << "no panel on weston's output";
    EXPECT_EQ(widget->state(), QProcess::Running);

    // QProcess::terminate sends SIGTERM on Unix.
    widget->terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(widget->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(widget->exitCode(), 0);
    // The file must still equal what was written, so a clean exit on Wayland saved no position.
    EXPECT_EQ(home.bytes(), saved);
}

} // namespace
