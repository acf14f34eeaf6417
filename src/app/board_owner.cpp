/*
 * Serves as the refresh cycle's view: the cycle calls ShowBusy, quoteRequested, quoteEnded or
 * sourceEnded, then HideBusy, and each outcome is written into the BoardKeeper. A result is held
 * unshown in m_endedUnshown, m_pricesRead and m_readAt until HideBusy, which emits boardChanged,
 * then pricesRead, then busyEnded. Rows, alert symbols and holding symbols are kept both here and
 * in the keeper, and any change merges them again into the cycle's wanted symbols. m_lastSource
 * holds a public provider's last answer for rows chosen later; a page read drops it.
 */
#include "app/board_owner.h"

#include "quote/board_rows.h"
#include "sources/source_board.h"

#include <QTimeZone>
#include <utility>

namespace zelora {

BoardOwner::BoardOwner(RefreshEndpoints endpoints, BoardWriting writing, RefreshClock clock,
                       QObject *parent)
    : QObject(parent)
    , m_keeper(std::move(writing))
    , m_cycle(*this, std::move(endpoints), std::move(clock))
{
    // m_rows starts as defaultRowSymbols(), so the cycle wants the default rows before any
    // setRows.
    wantSymbols();
}

void BoardOwner::setRows(const RowSymbols &rows)
{
    m_rows = rows;
    m_keeper.setRows(rows);
    // The last page read shows the new rows by itself; a public provider's answer is read again.
    if (m_lastSource)
        applySourceRows(m_keeper.shownBoard().board, m_lastSource->first, m_lastSource->second,
                        m_keeper.formats().display);
    wantSymbols();
    emit boardChanged(m_keeper.board());
}

void BoardOwner::setAlertSymbols(std::vector<std::string> symbols)
{
    m_alertSymbols = symbols;
    m_keeper.setAlertSymbols(std::move(symbols));
    wantSymbols();
}

std::vector<OfferedInstrument> BoardOwner::offeredInstruments() const
{
    // Without a provider's answer the choice comes from the symbols found on the last page.
    if (!m_lastSource)
        return zelora::offeredInstruments(offeredSymbols(lastPage()));
    return zelora::offeredInstruments(m_lastSource->second);
}

void BoardOwner::wantSymbols()
{
    // Rows, then alert symbols, then holding symbols, concatenated: a symbol in several lists is
    // passed on more than once.
    std::vector<std::string> wanted(m_rows.begin(), m_rows.end());
    wanted.insert(wanted.end(), m_alertSymbols.begin(), m_alertSymbols.end());
    wanted.insert(wanted.end(), m_holdingSymbols.begin(), m_holdingSymbols.end());
    m_cycle.setWantedSymbols(std::move(wanted));
}

void BoardOwner::setHoldingSymbols(std::vector<std::string> symbols)
{
    m_holdingSymbols = symbols;
    m_keeper.setHoldingSymbols(std::move(symbols));
    wantSymbols();
}

void BoardOwner::addUndeliveredAlert(std::string alertLine)
{
    m_keeper.addUndeliveredAlert(std::move(alertLine));
    // Shown at once, without waiting for HideBusy.
    emit boardChanged(m_keeper.board());
}

void BoardOwner::ShowBusy()
{
    emit busyStarted();
}

void BoardOwner::HideBusy()
{
    // Both values are cleared as they are read, so a second HideBusy with no new result emits only
    // busyEnded, and each read fires the alert rules once.
    if (std::exchange(m_endedUnshown, false)) {
        emit boardChanged(m_keeper.board());
        if (const std::optional<UpdateTimes> times = std::exchange(m_pricesRead, std::nullopt))
            emit pricesRead(m_keeper.alertPrices(), *times, m_readAt);
    }
    emit busyEnded();
}

void BoardOwner::quoteRequested(const std::string &quoteHost)
{
    m_keeper.quoteRequested(quoteHost);
    emit boardChanged(m_keeper.board());
}

bool BoardOwner::quoteEnded(const RequestResult &result,
                            std::optional<std::chrono::system_clock::time_point> heldUntil)
{
    m_pricesRead = m_keeper.quoteEnded(result, heldUntil);
    m_readAt = result.ended;
    // New prices came from a page, so rows set later must be read from it, not from an older
    // provider answer.
    if (m_pricesRead)
        m_lastSource.reset();
    m_endedUnshown = true;
    return m_pricesRead.has_value();
}

bool BoardOwner::sourceEnded(ProviderId id, const SourceRoundResult &result,
                             std::chrono::system_clock::time_point ended,
                             std::optional<std::chrono::system_clock::time_point> heldUntil)
{
    m_endedUnshown = true;
    // An unanswered round becomes a failed request with an empty body, so the keeper records it as
    // it records a failed page request.
    if (!result.answered) {
        const RequestResult failed {result.reply.end, result.reply.status, result.reply.tls, {},
                                    result.reply.retryAfter, ended};
        m_pricesRead = m_keeper.quoteEnded(failed, heldUntil);
        return false;
    }
    const UpdateTimes times = m_keeper.timeTexts(ended);
    if (!applySourceAnswer(m_keeper.shownBoard(), id, result.answer, QTimeZone::systemTimeZone(),
                           m_keeper.formats().display, times.hint, &m_keeper.alertPicks())) {
        // The rules' records come from this answer or from none: prices kept fire nothing.
        m_keeper.alertPicks().records.clear();
        m_pricesRead.reset();
        return false;
    }
    // Kept for setRows and offeredInstruments until the next page read.
    m_lastSource.emplace(id, result.answer);
    m_keeper.keepHoldingPrices();
    m_pricesRead = times;
    m_readAt = ended;
    return true;
}

void BoardOwner::refreshedOffline()
{
    m_keeper.refreshedOffline();
    emit boardChanged(m_keeper.board());
}

void BoardOwner::pricesAged(bool old)
{
    emit pricesAgeChanged(old);
}

} // namespace zelora
