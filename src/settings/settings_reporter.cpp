/*
 * Each line goes either into a kept list, read back by lines() and text(), or straight to stderr
 * in printable form; stderrReporter() hands out one shared stderr reporter, made on first use.
 */
#include "settings/settings_reporter.h"

#include "quote/clean_text.h"

#include <cstdio>

namespace zelora {

SettingsReporter::SettingsReporter(Output output)
    : m_output(output)
{ }

void SettingsReporter::report(const QString &line)
{
    if (m_output == Output::Memory) {
        m_lines << line;
        return;
    }
    std::fprintf(stderr, "%s\n", printableText(line.toStdString(), TabShown::Raw).c_str());
    std::fflush(stderr);
}

QString SettingsReporter::text() const
{
    QString all;
    // Every line ends in a newline, so an empty list gives empty text.
    for (const QString &line : m_lines)
        all += line + QLatin1Char('\n');
    return all;
}

SettingsReporter &stderrReporter()
{
    static SettingsReporter reporter(SettingsReporter::Output::Stderr);
    return reporter;
}

} // namespace zelora
