// The board's number formats built from the platform's defaults, and applying a page to a board
// with the current local time: shared by the window and the window-less command modes.
#pragma once

#include "quote/page_reader.h"
#include "quote/quote_board.h"

#include <QByteArray>
#include <QDateTime>

namespace zelora {

// FDisplayFormat and FParseFormat: copies of the platform's number format with their two
// characters replaced.
QuoteFormats quoteFormatsFromPlatform();

// The status line takes the local time of `now`.
PageOutcome applyQuotePage(const QByteArray &body, QuoteBoard &board, const QuoteFormats &formats,
                           const QDateTime &now = QDateTime::currentDateTime());

} // namespace zelora
