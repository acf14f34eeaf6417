/*
 * Writes a public provider's answer onto the shown board. applySourceAnswer is the entry point. An
 * unreadable answer changes only the status line and keeps the old prices. A read answer rewrites
 * the rows through applySourceRows and applyRow, then builds the status text from the newest own
 * time among the shown symbols. It also stores the read time for later failure hints, clears
 * lastPage and refreshes the optional further picks. Every status hint passes through
 * setStatusHint, so an undelivered alert stays appended to it.
 */
#include "sources/source_board.h"

#include "quote/display_rules.h"
#include "quote/indicator.h"
#include "quote/status_texts.h"
#include "sources/source_texts.h"

#include <string>
#include <utility>
#include <vector>

namespace zelora {

namespace {

void showNotGiven(TextSlot &slot, std::string_view hint)
{
    slot.text = kPriceNotGivenText;
    slot.hint = hint;
}

void applyRow(QuoteBoard &board, int row, ProviderId id, const SourceRecord *record,
              const NumberFormat &displayFormat)
{
    const BoardRow cells = boardRow(row);
    // No record means the provider does not carry this row's symbol: both prices show the dash
    // with the not-carried hint, and the indicator gets a zero change.
    if (!record) {
        const std::string hint = notCarriedHint(id);
        showNotGiven(board.slot(cells.buy), hint);
        showNotGiven(board.slot(cells.sell), hint);
        writeIndicator(board.slot(cells.indicator), 0.0, {});
        return;
    }
    // The dash for a missing price is written after applyQuoteRecord, so it replaces whatever that
    // call put in the slot for the unread 0.
    applyQuoteRecord(board, row, toQuoteRecord(*record), displayFormat);
    if (!record->buy)
        showNotGiven(board.slot(cells.buy), kHintPriceNotGiven);
    if (!record->sell)
        showNotGiven(board.slot(cells.sell), kHintPriceNotGiven);
    const std::string_view basis = changeBasisHint(record->changeBasis);
    // Only a derived basis yields text, and it is added only when a change was actually read, as a
    // second hint line under the indicator.
    if (!basis.empty() && record->change) {
        std::string &hint = board.slot(cells.indicator).hint;
        hint += '\n';
        hint += basis;
    }
}

std::vector<std::string> shownSymbols(const QuoteBoard &board)
{
    // Copies the symbols into owned strings so they can be passed as a span to newestOwnTime.
    return {board.rowSymbols().begin(), board.rowSymbols().end()};
}

std::string statusOf(ProviderId id, const SourceAnswer &answer, const QDateTime &ownTime,
                     const QTimeZone &userZone)
{
    // A TCMB answer without a valid bulletin date falls back to the live "Son Güncelleme" form.
    if (id == ProviderId::Tcmb && answer.bulletinDate.isValid())
        return bulletinStatus(answer.bulletinDate);
    return liveStatus(ownTime, userZone);
}

void pickFurther(FurtherPicks &further, const SourceAnswer &answer)
{
    // Cleared first, so a symbol absent from this answer loses the record it had from an earlier
    // one.
    further.records.clear();
    for (const std::string &symbol : further.symbols) {
        if (const SourceRecord *record = findRecord(answer, symbol))
            further.records[symbol] = toQuoteRecord(*record);
    }
}

// The last alert no notification service took stays under every hint of the status line.
void setStatusHint(ShownBoard &shown, std::string hint)
{
    if (!shown.undeliveredAlert.empty())
        hint += '\n' + std::string(kHintAlertPrefix) + shown.undeliveredAlert;
    shown.board.slot(BoardSlot::StatusText).hint = std::move(hint);
}

} // namespace

void applySourceRows(QuoteBoard &board, ProviderId id, const SourceAnswer &answer,
                     const NumberFormat &displayFormat)
{
    // Each row starts from its initial texts, so that the hints under a price are its own.
    const RowSymbols rows = board.rowSymbols();
    // The symbols are copied into rows before the reset, because setRowSymbols({}) replaces them
    // on the board.
    board.setRowSymbols({});
    board.setRowSymbols(rows);
    for (int row = 0; row < kRowCount; ++row)
        applyRow(board, row, id, findRecord(answer, rows[std::size_t(row)]), displayFormat);
}

bool applySourceAnswer(ShownBoard &shown, ProviderId id, const SourceAnswer &answer,
                       const QTimeZone &userZone, const NumberFormat &displayFormat,
                       std::string_view readTime, FurtherPicks *further)
{
    TextSlot &status = shown.board.slot(BoardSlot::StatusText);
    // On failure the rows and pricesTime are untouched. The hint names the source, then either the
    // time of the prices still shown or that none were read yet.
    if (answer.outcome != SourceOutcome::Read) {
        status.text = kStatusPageUnreadable;
        setStatusHint(shown, unreadableSourceHint(answer.sourceName) + '\n'
                          + (shown.pricesTime.empty()
                                 ? std::string(kHintNoPricesYet)
                                 : std::string(kHintPricesPrefix) + shown.pricesTime));
        return false;
    }
    applySourceRows(shown.board, id, answer, displayFormat);
    const std::vector<std::string> shownRows = shownSymbols(shown.board);
    QDateTime ownTime = newestOwnTime(answer, shownRows);
    if (!ownTime.isValid())
        ownTime = answer.readAt; // a source that dates none of the rows shown
    status.text = statusOf(id, answer, ownTime, userZone);
    setStatusHint(shown, sourceStatusHint(id, ownTime, answer.readAt, userZone));
    // Kept so that a later unreadable answer can say when the prices still shown were read.
    shown.pricesTime = readTime;
    shown.lastPage.clear();
    if (further)
        pickFurther(*further, answer);
    return true;
}

} // namespace zelora
