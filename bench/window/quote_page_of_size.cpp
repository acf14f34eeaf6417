/*
 * Builds a demo quote page of at least the requested size. It renders the model's catalog, then,
 * while the page is smaller, prepends five renamed copies of catalog instruments and renders the
 * whole list again. A requested size no larger than the catalog's page returns that page
 * unchanged.
 */
#include "quote_page_of_size.h"

#include "demo_price_model.h"
#include "demo_quote_page.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <vector>

namespace zelora::probe {

QByteArray quotePageOfSize(qsizetype size)
{
    zelora::DemoPriceModel model(20240611);
    model.step();
    const std::vector<zelora::DemoQuote> &catalog = model.quotes();
    const QDateTime now = QDateTime::currentDateTime();
    // A deque keeps each copy at a fixed address through later push_back calls, so the quotes'
    // instrument pointers stay valid.
    std::deque<zelora::DemoInstrument> extras;
    std::vector<zelora::DemoQuote> quotes = catalog;
    QByteArray page = zelora::renderDemoQuotePage(quotes, now);
    for (size_t serial = 0; page.size() < size;) {
        // A few at a time, so the page ends close above the size asked for.
        std::vector<zelora::DemoQuote> more;
        for (int k = 0; k < 5; ++k, ++serial) {
            const zelora::DemoQuote &original = catalog[serial % catalog.size()];
            zelora::DemoInstrument copy = *original.instrument;
            // For example, serial 7 gives the prefix "X0007", so every copy's symbols differ from
            // the real ones and from each other.
            const QString tag = QStringLiteral("X%1").arg(serial, 4, 10, QLatin1Char('0'));
            copy.symbol = tag + copy.symbol;
            copy.shortSymbol = tag + copy.shortSymbol;
            extras.push_back(copy);
            zelora::DemoQuote quote = original;
            quote.instrument = &extras.back();
            more.push_back(quote);
        }
        quotes.insert(quotes.begin(), more.begin(), more.end());
        page = zelora::renderDemoQuotePage(quotes, now);
    }
    return page;
}

} // namespace zelora::probe
