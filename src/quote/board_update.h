// The board after a quote request: its prices, the status line and the status line's hint, made
// from the request's result alone. Nothing else writes the status line or its hint.
#pragma once

#include "quote/page_reader.h"
#include "quote/quote_board.h"
#include "quote/request_result.h"

#include <string>
#include <string_view>

namespace zelora {

// The moment of an update as the status line ("14:05") and the hint ("14.12.2026 09:26:03")
// write it; the platform decides the local time and the separators.
struct UpdateTimes
{
    std::string status;
    std::string hint;
};

// The board shown, and when the prices on it were read.
struct ShownBoard
{
    QuoteBoard board;
    std::string pricesTime; // as UpdateTimes::hint; empty before the first prices
    std::string lastPage; // the body the prices were read from, for rows chosen later
    // The last alert that no notification service took (AlertNotice::line); the hint ends with it
    // whatever else it tells, so that it stays in sight until another such alert replaces it.
    std::string undeliveredAlert;
};

// Applies a page body to the board: the picked rows and "Son Güncelleme " + timeText, or only the
// status "Hata Oluştu " when the page cannot be read. `further` gets its symbols' records from the
// same read.
PageOutcome ProcessQuotePage(std::string_view body, QuoteBoard &board, const QuoteFormats &formats,
                             std::string_view timeText, FurtherPicks *further = nullptr);

// What the hint calls the end of a request that brought no readable page; PageUnreadable for a
// 200 answer, whose page is read before any failure is known.
UpdateFailure failureOf(const RequestResult &result);

// While a quote request runs; the hint still tells the last outcome.
void applyConnecting(QuoteBoard &board);

// A whole 200 answer is read as the page: its prices, "Son Güncelleme " with times.status, and
// the prices' time kept for later hints; a page that cannot be read changes only the status line
// and the hint. Any other end keeps the prices and tells the failure. `quoteHost` is the site as
// the settings name it, for the hint when it cannot be reached; a non-empty `nextTryTime` ("14:05")
// is when a server that asked to wait is asked again. True when new prices were read; `further`
// then holds its symbols' records from that page.
bool applyQuoteResult(ShownBoard &shown, const RequestResult &result, std::string_view quoteHost,
                      const QuoteFormats &formats, const UpdateTimes &times,
                      std::string_view nextTryTime = {}, FurtherPicks *further = nullptr);

// An alert that reached the user only here: the hint keeps what it tells and ends with the alert.
void addUndeliveredAlert(ShownBoard &shown, std::string alertLine);

// An automatic refresh while the desktop reports no network: the failure, with the prices' age.
void applyOffline(ShownBoard &shown);

} // namespace zelora
