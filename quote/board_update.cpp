/*
 * Turns the end of a quote request into what the board shows. applyQuoteResult passes only a whole
 * answer with status 200 to ProcessQuotePage. When that updates the board, it records the prices'
 * time and the page; otherwise it writes a failure hint built from failureOf's classification.
 * showConnecting and showOffline write the status slot directly, with no request result.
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

} // namespace

// Unreachable, Cancelled and any end outside the listed cases leave the switch and give
// CannotConnect.
UpdateFailure failureOf(const RequestResult &result)
{
    switch (result.end) {
    case RequestEnd::Complete:
        // A whole answer without a status line is no page either.
        return result.status == 0 || result.status == kOkStatus ? UpdateFailure::PageUnreadable
                                                                : UpdateFailure::HttpStatus;
    case RequestEnd::NoAnswer:
        return UpdateFailure::NoAnswer;
    case RequestEnd::CutShort:
        return UpdateFailure::PageUnreadable;
    case RequestEnd::NotSecure:
        return UpdateFailure::NotSecure;
    case RequestEnd::Unreachable:
    case RequestEnd::Cancelled:
        break;
    }
    return UpdateFailure::CannotConnect;
}

void showConnecting(QuoteBoard &board)
{
    board.slot(BoardSlot::StatusText).text = kStatusConnecting;
}

bool applyQuoteResult(ShownBoard &shown, const RequestResult &result, std::string_view quoteHost,
                      const QuoteFormats &formats, const UpdateTimes &times,
                      std::string_view nextTryTime)
{
    // A 200 answer cut short is not a page here, so its body is never parsed.
    const bool isPage = result.end == RequestEnd::Complete && result.status == kOkStatus;
    if (isPage
        && ProcessQuotePage(result.body, shown.board, formats, times.status)
            == PageOutcome::Updated) {
        // pricesTime and lastPage change only on success, so after a failure the hint still gives
        // the time of the prices shown.
        shown.pricesTime = times.hint;
        shown.lastPage = result.body;
        statusSlot(shown).hint = updatedHint(shown.pricesTime);
        return true;
    }
    // A page that could not be read has written its own status already.
    if (!isPage)
        statusSlot(shown).text = kStatusRequestFailed;
    // For a 200 page that could not be read, failureOf gives PageUnreadable, because Complete with
    // 200 maps there.
    std::string hint
        = failureHint(failureOf(result), quoteHost, result.status, shown.pricesTime, result.tls);
    if (!nextTryTime.empty())
        appendNextTry(hint, nextTryTime);
    statusSlot(shown).hint = std::move(hint);
    return false;
}

void showOffline(ShownBoard &shown)
{
    statusSlot(shown).text = kStatusRequestFailed;
    // With no request behind it, the hint gets no host, status 0 and the default TLS failure.
    statusSlot(shown).hint = failureHint(UpdateFailure::Offline, {}, 0, shown.pricesTime);
}

} // namespace zelora
