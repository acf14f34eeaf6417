#include "settings/settings_reporter.h"

#include <cstdio>

namespace zelora {

namespace {

// C0 and C1 controls and DEL; a tab is kept, it is how the host errors show it too.
QString escapedControls(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || (u >= 0x7f && u <= 0x9f))
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

SettingsReporter::SettingsReporter(Output output)
    : m_output(output)
{ }

void SettingsReporter::report(const QString &line)
{
    if (m_output == Output::Memory) {
        m_lines << line;
        return;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(escapedControls(line)));
    std::fflush(stderr);
}

QString SettingsReporter::text() const
{
    QString all;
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
