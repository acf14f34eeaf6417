/*
 * Builds the board's number formats and update-time texts from the system locale and bundles them
 * as the BoardWriting the board uses.
 */
#include "app/quote_formats.h"

#include "app/clock_text.h"

#include <QDateTime>
#include <QLocale>

namespace zelora {

namespace {

char singleAsciiChar(const QString &text, char fallback)
{
    // Only a one-character separator below 0x80 is kept; a longer one, or a non-ASCII one such as
    // U+00A0, gives the fallback.
    return text.size() == 1 && text[0].unicode() < 0x80 ? char(text[0].unicode()) : fallback;
}

} // namespace

QuoteFormats quoteFormatsFromPlatform()
{
    const QLocale locale;
    const NumberFormat platform {singleAsciiChar(locale.decimalPoint(), '.'),
                                 singleAsciiChar(locale.groupSeparator(), ',')};
    return {makeDisplayFormat(platform), makeParseFormat(platform)};
}

UpdateTimes updateTimesFromPlatform(std::chrono::system_clock::time_point moment)
{
    const auto sinceEpoch
        = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch());
    // fromMSecsSinceEpoch yields local time, so both texts show the user's zone.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count());
    // The status text follows the system locale, while the hint's pattern is fixed.
    return {statusTimeText(local.time(), QLocale::system()).toStdString(),
            local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString()};
}

BoardWriting boardWritingFromPlatform()
{
    return {quoteFormatsFromPlatform(), updateTimesFromPlatform};
}

} // namespace zelora
