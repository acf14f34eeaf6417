/*
 * Starts Orca in a private home, with speech-dispatcher set to use espeak-ng in Turkish through
 * libao's null driver, and reads what Orca spoke back from its debug log. The constructor builds
 * the environment, writes the speech settings, sets the screen-reader flag with gsettings,
 * launches Orca, and waits for "Screen reader on.". A failure at any step is recorded in
 * m_startError instead of being thrown. spokenLines re-parses the whole log on every call;
 * waitForSpoken polls it and calls nudge, which presses Shift through the XSession now and then.
 */
#include "tests/e2e/screen_reader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

// Returns the reason for the first missing piece, or an empty string when everything is present;
// callers skip their test on a non-empty result.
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

ScreenReader::ScreenReader(const QProcessEnvironment &busEnvironment, const XSession &keyboard)
    : m_keyboard(keyboard)
{
    m_environment = busEnvironment;
    const QString home = m_home.path();
    // HOME and the XDG directories point into the temporary directory, so every setting Orca and
    // speech-dispatcher read starts fresh there.
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("dconf"));
    // The settings are written before Orca starts, because Orca is what starts speech-dispatcher.
    writeSpeechSettings(home);
    m_log = home + QStringLiteral("/orca.log");

    const ToolRun flag
        = runTool(QStringLiteral("gsettings"),
                  {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.a11y.applications"),
                   QStringLiteral("screen-reader-enabled"), QStringLiteral("true")},
                  m_environment);
    // If gsettings does not finish or exits non-zero, construction stops here with its stderr in
    // m_startError, and Orca is never started.
    if (!flag.finished || flag.exitCode != 0) {
        m_startError = QStringLiteral("gsettings failed: ") + QString::fromLocal8Bit(flag.err);
        return;
    }
    m_orca.setProcessEnvironment(m_environment);
    m_orca.setProcessChannelMode(QProcess::MergedChannels);
    // Orca's merged output goes to orca.out, so that a failure message can quote why Orca ended.
    m_orca.setStandardOutputFile(home + QStringLiteral("/orca.out"));
    m_orca.start(QStringLiteral("orca"), {QStringLiteral("--debug-file=") + m_log});
    if (!m_orca.waitForStarted(kOrcaStartMs)) {
        m_startError = QStringLiteral("orca did not start");
        return;
    }
    // Orca ends at once when another one of the user runs; its output then says so.
    QElapsedTimer sinceShift;
    sinceShift.start();
    // Polling stops when the greeting appears or when Orca has exited. nudge presses Shift at most
    // once every kNudgeEveryMs while waiting.
    const bool spoke = QTest::qWaitFor(
        [&] {
            if (spokenLines().contains(QStringLiteral("Screen reader on."))
                || m_orca.state() == QProcess::NotRunning)
                return true;
            nudge(sinceShift);
            return false;
        },
        kOrcaStartMs);
    // An Orca that has exited counts as a failure even if it spoke first.
    if (!spoke || m_orca.state() == QProcess::NotRunning) {
        QFile out(home + QStringLiteral("/orca.out"));
        m_startError = QStringLiteral("orca did not speak: ")
            + (out.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(out.readAll()) : QString());
    }
}

ScreenReader::~ScreenReader()
{
    // Sends terminate and waits up to kSpeechWaitMs, then kills the process and waits again.
    if (m_orca.state() != QProcess::NotRunning) {
        m_orca.terminate();
        if (!m_orca.waitForFinished(kSpeechWaitMs))
            m_orca.kill();
        m_orca.waitForFinished(kSpeechWaitMs);
    }
    // speech-dispatcher was started by Orca and ends by itself once idle; its socket lives in
    // the bus session's runtime directory, which goes with it.
}

QStringList ScreenReader::spokenLines() const
{
    // Captures the quoted text lazily, up to the first "'{" or "' {". For example, "SPEECH OUTPUT:
    // 'Zelora frame.' {…}" gives "Zelora frame.".
    static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '(.*?)' ?\\{"));
    QStringList lines;
    QFile file(m_log);
    // Before Orca has created its log, the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // The whole file is read each time, so the since indices count from the start of the log.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = speech.match(QString::fromUtf8(line));
        if (match.hasMatch())
            lines.append(match.captured(1).trimmed());
    }
    return lines;
}

bool ScreenReader::waitForSpoken(const QString &words, qsizetype since, int timeoutMs) const
{
    return waitForSpoken(QStringList {words}, since, timeoutMs);
}

bool ScreenReader::waitForSpoken(const QStringList &words, qsizetype since, int timeoutMs) const
{
    // Orca breaks what it says of one object into several utterances (name, role, value): the
    // words are looked for in order in everything said since.
    const auto saidInOrder = [&] {
        const QStringList lines = spokenLines();
        // since is clamped to the number of lines, so a value past the end just gives an empty
        // string. Joining with spaces lets words that span utterances match: "Euro Satış 3,9260"
        // and "label" join to "Euro Satış 3,9260 label".
        const QString said = lines.mid(std::min(since, lines.size())).join(u' ');
        qsizetype at = 0;
        for (const QString &word : words) {
            at = said.indexOf(word, at);
            if (at < 0)
                return false;
            // Searching resumes after the previous match, so the words must appear in order
            // without overlapping. For example, "Euro Satış" matches at 0, the search moves to 10,
            // and "label" is found at 18.
            at += word.size();
        }
        return true;
    };
    QElapsedTimer sinceShift;
    sinceShift.start();
    return QTest::qWaitFor(
        [&] {
            if (saidInOrder())
                return true;
            nudge(sinceShift);
            return false;
        },
        timeoutMs);
}

void ScreenReader::nudge(QElapsedTimer &sinceShift) const
{
    // The timer belongs to the caller's wait loop and is restarted after each press, so Shift is
    // pressed at most once per kNudgeEveryMs.
    if (sinceShift.elapsed() >= kNudgeEveryMs) {
        m_keyboard.keys({QStringLiteral("shift")});
        sinceShift.restart();
    }
}

void ScreenReader::writeSpeechSettings(const QString &home)
{
    QDir().mkpath(home + QStringLiteral("/config/speech-dispatcher"));
    // libao reads .libao from HOME; the null driver discards the audio.
    QFile ao(home + QStringLiteral("/.libao"));
    if (ao.open(QIODevice::WriteOnly))
        ao.write("default_driver=null\n");
    QFile conf(home + QStringLiteral("/config/speech-dispatcher/speechd.conf"));
    if (conf.open(QIODevice::WriteOnly)) {
        // Opening with WriteOnly truncates the file, so these four settings replace any earlier
        // file at this path.
        conf.write("AudioOutputMethod \"libao\"\n"
                   "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                   "DefaultModule espeak-ng\n"
                   "DefaultLanguage \"tr\"\n");
    }
}
