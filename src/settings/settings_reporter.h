// Where the settings tell what they cannot use or cannot save: one line each, to stderr for the
// program, kept for a test to read.
#pragma once

#include <QString>
#include <QStringList>

namespace zelora {

class SettingsReporter
{
public:
    enum class Output { Stderr, Memory };

    explicit SettingsReporter(Output output = Output::Memory);

    // One line, without its line end. On stderr a control character is written as \xNN: the line
    // may quote the file, and the file is not to steer the terminal.
    void report(const QString &line);
    // What was reported, in order; only for Output::Memory.
    const QStringList &lines() const { return m_lines; }
    QString text() const;

private:
    Output m_output;
    QStringList m_lines;
};

// The program's: every line to stderr.
SettingsReporter &stderrReporter();

} // namespace zelora
