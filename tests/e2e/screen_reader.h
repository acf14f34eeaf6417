// A real screen reader (Orca) for one end-to-end test: its own home and settings, speaking through
// speech-dispatcher into a null audio sink, and what it said read back from its debug log.
#pragma once

#include "tests/e2e/x_session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// Orca is a Python program that answers every accessibility event in turn; on a busy two-core
// machine a spoken line can take seconds. A healthy run hears each line well within a second.
inline constexpr int kSpeechWaitMs = 30000;
// Orca's own start: loading its scripts and registering on the bus.
inline constexpr int kOrcaStartMs = 60000;
// How often a Shift press moves Orca's log on while a line is awaited.
inline constexpr int kNudgeEveryMs = 1000;

// What is missing for Orca to speak here; empty when all is there.
QString missingSpeech();

// Orca with a home of its own, speaking through a speech-dispatcher that it starts itself and
// that plays into libao's null driver: without a working audio sink speech-dispatcher stops
// answering and Orca hangs.
class ScreenReader
{
public:
    // keyboard: where Shift is pressed while waiting for a line (see waitForSpoken).
    ScreenReader(const QProcessEnvironment &busEnvironment, const XSession &keyboard);
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    QString startError() const { return m_startError; }

    // Everything Orca said so far, one utterance a line.
    QStringList spokenLines() const;

    // Waits until Orca has said a line that contains `words`, after the first `since` lines.
    // Orca writes its log in blocks: a line already spoken may sit in its buffer until more is
    // written, so while waiting, a Shift press (echoed, and harmless to the widget) moves it on.
    bool waitForSpoken(const QString &words, qsizetype since, int timeoutMs = kSpeechWaitMs) const;
    // The same for `words` said in this order, in one utterance or in the ones that follow it.
    bool waitForSpoken(const QStringList &words, qsizetype since,
                       int timeoutMs = kSpeechWaitMs) const;

private:
    void nudge(QElapsedTimer &sinceShift) const;
    void writeSpeechSettings(const QString &home);

    const XSession &m_keyboard;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_orca;
    QString m_log;
    QString m_startError;
};
