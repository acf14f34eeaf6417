/*
 * Turns the end of a quote request into board state: the prices, the status line's text and its
 * hint. applyQuoteResult reads a complete 200 answer through ProcessQuotePage, which fills the
 * rows and writes the status text. On success it keeps the prices' time and the body in ShownBoard
 * for later row choices; otherwise it writes the failure text and builds a hint from failureOf.
 * Every hint passes through setStatusHint, which appends the undelivered alert.
 * addUndeliveredAlert cuts the old alert line off the hint's end before the new one is appended.
 */
#include "quote/board_update.h"

#include "quote/status_texts.h"

#include <utility>

namespace zelora {

namespace {

constexpr int kOkStatus = 200;

TextSlot &statusSlot(ShownBoard &shown)
{
    return shown.board.slot(BoardSlot::StatusText);
}

// Every hint of the status line goes through here, so the last undelivered alert stays under it.
void setStatusHint(ShownBoard &shown, std::string hint)
{
    // Example: hint "H" with alert "X" becomes "H\n" + kHintAlertPrefix + "X"; with no alert the
    // hint is stored as given.
    if (!shown.undeliveredAlert.empty()) {
        hint += '\n';
        hint += kHintAlertPrefix;
        hint += shown.undeliveredAlert;
    }
    statusSlot(shown).hint = std::move(hint);
}

} // namespace

PageOutcome ProcessQuotePage(std::string_view body, QuoteBoard &board, const QuoteFormats &formats,
                             std::string_view timeText, FurtherPicks *further)
{
    // `further` is filled by the same read, so its records come from the page whose rows were just
    // written.
    const bool read = applyQuoteRows(body, board, formats, further);
    std::string &status = board.slot(BoardSlot::StatusText).text;
    if (read) {
        writeUpdatedStatus(status, timeText);
        return PageOutcome::Updated;
    }
    // Only the status text changes here; the hint is left for the caller to write.
    status.assign(kStatusPageUnreadable);
    return PageOutcome::Unreadable;
}

UpdateFailure failureOf(const RequestResult &result)
{
    // Unreachable, Cancelled and any end not listed in the switch all end as CannotConnect.
    switch (result.end) {
    case RequestEnd::Complete:
        // A whole answer without a status line is no page either.
        return result.status == 0 || result.status == kOkStatus ? UpdateFailure::PageUnreadable
                                                                : UpdateFailure::HttpStatus;
    case RequestEnd::NoAnswer:
        return UpdateFailure::NoAnswer;
    case RequestEnd::CutShort:
        return UpdateFailure::PageUnreadable;
    case RequestEnd::Overdue:
        return UpdateFailure::Overdue;
    case RequestEnd::NotSecure:
        return UpdateFailure::NotSecure;
    case RequestEnd::Unreachable:
    case RequestEnd::Cancelled:
        break;
    }
    return UpdateFailure::CannotConnect;
}

void applyConnecting(QuoteBoard &board)
{
    board.slot(BoardSlot::StatusText).text = kStatusConnecting;
}

bool applyQuoteResult(ShownBoard &shown, const RequestResult &result, std::string_view quoteHost,
                      const QuoteFormats &formats, const UpdateTimes &times,
                      std::string_view nextTryTime, FurtherPicks *further)
{
    // Both conditions are needed: a complete answer with another status, such as 404, takes the
    // failure path without being read.
    const bool isPage = result.end == RequestEnd::Complete && result.status == kOkStatus;
    if (isPage
        && ProcessQuotePage(result.body, shown.board, formats, times.status, further)
            == PageOutcome::Updated) {
        shown.pricesTime = times.hint;
        // The body is kept only when it was read, so applyRowChoice always reapplies the last
        // readable page.
        shown.lastPage = result.body;
        setStatusHint(shown, updatedHint(shown.pricesTime));
        return true;
    }
    // A page that could not be read has written its own status already.
    if (!isPage)
        statusSlot(shown).text = kStatusRequestFailed;
    // For a 200 page that could not be read, failureOf gives PageUnreadable; the time of the last
    // prices read goes into the hint as well.
    std::string hint
        = failureHint(failureOf(result), quoteHost, result.status, shown.pricesTime, result.tls);
    // A server that asked to wait adds its retry time to the hint; otherwise the hint ends with
    // the failure.
    if (!nextTryTime.empty())
        appendNextTry(hint, nextTryTime);
    setStatusHint(shown, std::move(hint));
    return false;
}

void addUndeliveredAlert(ShownBoard &shown, std::string alertLine)
{
    // The hint is moved out because setStatusHint below writes the slot's hint again.
    std::string hint = std::move(statusSlot(shown).hint);
    // The previous alert's line is the hint's end: it gives way to the new one.
    const std::string previous = '\n' + std::string(kHintAlertPrefix) + shown.undeliveredAlert;
    // The old alert is needed to find its line, so this check runs before the alert is replaced.
    // Example: hint "H\n" + prefix + "A" with alert "A" shrinks to "H", and the new alert "B" then
    // gives "H\n" + prefix + "B".
    if (!shown.undeliveredAlert.empty() && hint.ends_with(previous))
        hint.resize(hint.size() - previous.size());
    shown.undeliveredAlert = std::move(alertLine);
    setStatusHint(shown, std::move(hint));
}

void applyOffline(ShownBoard &shown)
{
    // The offline case reuses the request-failed status text; it passes no host and status 0 to
    // the hint.
    statusSlot(shown).text = kStatusRequestFailed;
    setStatusHint(shown, failureHint(UpdateFailure::Offline, {}, 0, shown.pricesTime));
}

} // namespace zelora
