// What a blind user hears: the built widget under a real screen reader (Orca) on a private X
// server, with its own session and accessibility buses, speaking through speech-dispatcher into a
// null audio sink. The test presses the keys a user presses and reads what Orca said from its debug
// log.
#include "tests/e2e/atspi_session.h"
#include "tests/e2e/quote_site.h"
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using namespace zelora::test;

const QString kZeloraBinary = QStringLiteral(E2E_ZELORA);

// Orca is a Python program that answers every accessibility event in turn; on a busy two-core
// machine a spoken line can take seconds. A healthy run hears each line well within a second.
constexpr int kSpeechWaitMs = 30000;
// Orca's own start: loading its scripts and registering on the bus.
constexpr int kOrcaStartMs = 60000;
// How often a Shift press moves Orca's log on while a line is awaited.
constexpr int kNudgeEveryMs = 1000;

QByteArray threeQuotesPage()
{
    QFile file(QStringLiteral(ZELORA_FIXTURES "/app/three_quotes.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What is missing for Orca to speak here; empty when all is there.
QString missingSpeech()
{
    for (const char *program : {"orca", "speech-dispatcher", "gsettings"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
    }
    if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        return QStringLiteral("speech-dispatcher-espeak-ng is not installed");
    return {};
}

// Orca with a home of its own, speaking through a speech-dispatcher that it starts itself and
// that plays into libao's null driver: without a working audio sink speech-dispatcher stops
// answering and Orca hangs.
class ScreenReader
{
public:
    // keyboard: where Shift is pressed while waiting for a line (see waitForSpoken).
    ScreenReader(const QProcessEnvironment &busEnvironment, const XSession &keyboard)
        : m_keyboard(keyboard)
    {
        m_environment = busEnvironment;
        const QString home = m_home.path();
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("dconf"));
        writeSpeechSettings(home);
        m_log = home + QStringLiteral("/orca.log");

        const ToolRun flag
            = runTool(QStringLiteral("gsettings"),
                      {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.a11y.applications"),
                       QStringLiteral("screen-reader-enabled"), QStringLiteral("true")},
                      m_environment);
        if (!flag.finished || flag.exitCode != 0) {
            m_startError = QStringLiteral("gsettings failed: ") + QString::fromLocal8Bit(flag.err);
            return;
        }
        m_orca.setProcessEnvironment(m_environment);
        m_orca.setProcessChannelMode(QProcess::MergedChannels);
        m_orca.setStandardOutputFile(home + QStringLiteral("/orca.out"));
        m_orca.start(QStringLiteral("orca"), {QStringLiteral("--debug-file=") + m_log});
        if (!m_orca.waitForStarted(kOrcaStartMs)) {
            m_startError = QStringLiteral("orca did not start");
            return;
        }
        // Orca ends at once when another one of the user runs; its output then says so.
        QElapsedTimer sinceShift;
        sinceShift.start();
        const bool spoke = QTest::qWaitFor(
            [&] {
                if (spokenLines().contains(QStringLiteral("Screen reader on."))
                    || m_orca.state() == QProcess::NotRunning)
                    return true;
                nudge(sinceShift);
                return false;
            },
            kOrcaStartMs);
        if (!spoke || m_orca.state() == QProcess::NotRunning) {
            QFile out(home + QStringLiteral("/orca.out"));
            m_startError = QStringLiteral("orca did not speak: ")
                + (out.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(out.readAll())
                                                 : QString());
        }
    }

    ~ScreenReader()
    {
        if (m_orca.state() != QProcess::NotRunning) {
            m_orca.terminate();
            if (!m_orca.waitForFinished(kSpeechWaitMs))
                m_orca.kill();
            m_orca.waitForFinished(kSpeechWaitMs);
        }
        // speech-dispatcher was started by Orca and ends by itself once idle; its socket lives in
        // the bus session's runtime directory, which goes with it.
    }

    QString startError() const { return m_startError; }

    // Everything Orca said so far, one utterance a line.
    QStringList spokenLines() const
    {
        static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '(.*?)' ?\\{"));
        QStringList lines;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = speech.match(QString::fromUtf8(line));
            if (match.hasMatch())
                lines.append(match.captured(1).trimmed());
        }
        return lines;
    }

    // Waits until Orca has said a line that contains `words`, after the first `since` lines.
    // Orca writes its log in blocks: a line already spoken may sit in its buffer until more is
    // written, so while waiting, a Shift press (echoed, and harmless to the widget) moves it on.
    bool waitForSpoken(const QString &words, qsizetype since, int timeoutMs = kSpeechWaitMs) const
    {
        QElapsedTimer sinceShift;
        sinceShift.start();
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = spokenLines();
                for (qsizetype i = since; i < lines.size(); ++i) {
                    if (lines[i].contains(words))
                        return true;
                }
                nudge(sinceShift);
                return false;
            },
            timeoutMs);
    }

private:
    void nudge(QElapsedTimer &sinceShift) const
    {
        if (sinceShift.elapsed() >= kNudgeEveryMs) {
            m_keyboard.keys({QStringLiteral("shift")});
            sinceShift.restart();
        }
    }

    void writeSpeechSettings(const QString &home)
    {
        QDir().mkpath(home + QStringLiteral("/config/speech-dispatcher"));
        QFile ao(home + QStringLiteral("/.libao"));
        if (ao.open(QIODevice::WriteOnly))
            ao.write("default_driver=null\n");
        QFile conf(home + QStringLiteral("/config/speech-dispatcher/speechd.conf"));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("AudioOutputMethod \"libao\"\n"
                       "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                       "DefaultModule espeak-ng\n"
                       "DefaultLanguage \"tr\"\n");
        }
    }

    const XSession &m_keyboard;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_orca;
    QString m_log;
    QString m_startError;
};

class ZeloraUnderOrca : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = missingSpeech();
        if (!missing.isEmpty())
            GTEST_SKIP() << "no screen reader to listen with: " << missing.toStdString();
        ASSERT_TRUE(configHome.isValid());
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        bus = std::make_unique<AtSpiSession>(x->environment());
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        orca = std::make_unique<ScreenReader>(bus->environment(), *x);
        ASSERT_TRUE(orca->startError().isEmpty()) << orca->startError().toStdString();
        site.route(kQuotePath, pageReply(threeQuotesPage()));
    }

    void TearDown() override
    {
        if (zelora && zelora->state() != QProcess::NotRunning) {
            zelora->kill();
            zelora->waitForFinished(kSpeechWaitMs);
        }
        if (orca && orca->startError().isEmpty() && HasFailure())
            std::cerr << "Orca said:\n" << orca->spokenLines().join(u'\n').toStdString() << '\n';
    }

    // Starts the widget; its window takes the focus as it opens, and its first update is heard.
    void startZelora()
    {
        QProcessEnvironment env = bus->environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        for (const char *host : {"ZELORA_QUOTE_HOST", "ZELORA_COUNTER_HOST", "ZELORA_SITE_HOST"})
            env.insert(QString::fromLatin1(host), site.hostPort());
        x->moveMouse({1270, 1010}); // no hint window over the board
        zelora = std::make_unique<QProcess>();
        zelora->setProcessEnvironment(env);
        zelora->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zelora->start(kZeloraBinary);
        ASSERT_TRUE(zelora->waitForStarted(kSpeechWaitMs));
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kSpeechWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
        ASSERT_TRUE(heard(QStringLiteral("notification Son Güncelleme "), 0))
            << "the first update was not announced";
    }

    // Presses keys and waits until Orca says words after them; returns what it said since.
    QStringList press(const QStringList &keys, const QString &words)
    {
        const qsizetype before = orca->spokenLines().size();
        x->keys(keys);
        EXPECT_TRUE(heard(words, before))
            << keys.join(u' ').toStdString() << ": no \"" << words.toStdString() << "\"";
        return orca->spokenLines().mid(before);
    }

    bool heard(const QString &words, qsizetype since) const
    {
        return orca->waitForSpoken(words, since);
    }

    // Key echoes and the Shift presses that move Orca's log on are left out.
    static QStringList withoutKeyEchoes(const QStringList &lines)
    {
        QStringList spoken;
        for (const QString &line : lines) {
            if (!line.contains(QLatin1String("shift")) && line != QLatin1String("tab")
                && line != QLatin1String("escape") && !line.startsWith(u'F'))
                spoken.append(line);
        }
        return spoken;
    }

    QTemporaryDir configHome;
    ScriptedServer site {counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<AtSpiSession> bus;
    std::unique_ptr<ScreenReader> orca;
    std::unique_ptr<QProcess> zelora;
    qulonglong window = 0;
};

TEST_F(ZeloraUnderOrca, FocusSpeaksTheWindowAndItsStatusAndEveryPriceIsHeardByKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QStringList opening = orca->spokenLines();
    const qsizetype frame = opening.indexOf(QStringLiteral("Zelora frame."));
    ASSERT_GE(frame, 0) << "the window was not announced as it took focus";
    ASSERT_LT(frame + 2, opening.size());
    EXPECT_FALSE(opening[frame + 1].isEmpty()) << "the window's status follows its name";
    EXPECT_TRUE(opening[frame + 2].startsWith(QString::fromUtf8("Euro Alış ")))
        << "focus lands on the first price: " << opening[frame + 2].toStdString();

    // Tab and the arrows go through the board row by row: each price by its row and column
    // and value, each indicator by its meaning with the decimal comma.
    struct Step
    {
        const char *key;
        const char *heard;
    };
    const Step steps[] = {
        {"Tab", "Euro Satış 3,9260 label"},
        {"Right", "Değişiklik Yok label"},
        {"Down", "Dolar Alış 3,5120 label"},
        {"Right", "Dolar Satış 3,5190 label"},
        {"Right", "Düşüyor (-0,31) label"},
        {"Down", "Altın Alış 145,68 label"},
        {"Left", "Düşüyor (-0,31) label"},
        {"Up", "Dolar Satış 3,5190 label"},
        // On round the gold row and the status line to the buttons, by name and role.
        {"Right", "Düşüyor (-0,31) label"},
        {"Right", "Altın Alış 145,68 label"},
        {"Right", "Altın Satış 1.234,50 label"},
        {"Right", "Yükseliyor (+1,5) label"},
        {"Tab", "Son Güncelleme "},
        {"Tab", "Simge Durumuna Küçült push button"},
        {"Tab", "Kapat push button"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.key);
        press({QString::fromLatin1(step.key)}, QString::fromUtf8(step.heard));
    }

    for (const QString &line : orca->spokenLines()) {
        EXPECT_FALSE(line.contains(QString::fromUtf8("▲")) || line.contains(QString::fromUtf8("▼"))
                     || line.contains(QString::fromUtf8("triangle")))
            << "a glyph was read out: " << line.toStdString();
    }
}

TEST_F(ZeloraUnderOrca, F5AndAFailureAreAnnouncedWithoutMovingTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    press({QStringLiteral("Tab")}, QString::fromUtf8("Euro Satış 3,9260 label"));

    // The same page again: nothing on the board changes, and the update is still heard once.
    const QStringList update = withoutKeyEchoes(
        press({QStringLiteral("F5")}, QString::fromUtf8("notification Son Güncelleme ")));
    EXPECT_EQ(update.size(), 1) << update.join(u'|').toStdString();

    site.route(kQuotePath, notFound());
    const QStringList failure = withoutKeyEchoes(
        press({QStringLiteral("F5")}, QString::fromUtf8("notification Hata Oluştu")));
    EXPECT_EQ(failure.size(), 1) << failure.join(u'|').toStdString();

    // The focus stayed on the price: the next arrow goes on from it.
    press({QStringLiteral("Right")}, QString::fromUtf8("Değişiklik Yok label"));
}

TEST_F(ZeloraUnderOrca, TheMenuIsHeardAsAMenuAndEscapeSpeaksThePlaceTheUserReturnsTo)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    press({QStringLiteral("Down")}, QString::fromUtf8("Euro Satış 3,9260 label"));

    const QStringList opened = withoutKeyEchoes(
        press({QStringLiteral("shift+F10")}, QString::fromUtf8("Zelora Hakkında")));
    press({QStringLiteral("Down")}, QString::fromUtf8("Güncelle"));
    for (const QString &line : opened)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Zelora frame")))
            << "the window was announced over its open menu";

    const QStringList closed = withoutKeyEchoes(
        press({QStringLiteral("Escape")}, QString::fromUtf8("Euro Satış 3,9260 label")));
    ASSERT_FALSE(closed.isEmpty());
    EXPECT_TRUE(closed.constLast().startsWith(QString::fromUtf8("Euro Satış 3,9260")))
        << "the place is what is heard last: " << closed.join(u'|').toStdString();
}

} // namespace
