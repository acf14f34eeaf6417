/*
 * Builds the board's display and parse formats from the current locale's separators, and applies a
 * fetched page to a board, stamping the status with the local time.
 */
#include "app/quote_formats.h"

#include "app/clock_text.h"

#include <QLocale>
#include <QTime>

namespace zelora {

namespace {

char singleAsciiChar(const QString &text, char fallback)
{
    // Only a single ASCII character is kept. A multi-character separator or a non-ASCII one, such
    // as a no-break space, gives the fallback.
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

PageOutcome applyQuotePage(const QByteArray &body, QuoteBoard &board, const QuoteFormats &formats,
                           const QDateTime &now)
{
    // The time is formatted by the system locale, while the number formats come from the default
    // QLocale built above.
    const std::string time = statusTimeText(now.time(), QLocale::system()).toStdString();
    // The page is viewed in place without copying; body outlives the call.
    return ProcessQuotePage(std::string_view(body.constData(), size_t(body.size())), board, formats,
                            time);
}

} // namespace zelora
