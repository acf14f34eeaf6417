/*
 * Keeps the board the window shows, along with the records that each page read picks for the rows,
 * the alert rules and the holdings. Every change of rows, alert symbols or holding symbols reruns
 * choosePicks, so the next read picks the rows' symbols first and then the alert and holding
 * symbols. quoteEnded applies a result through applyQuoteResult. On success it copies the
 * holdings' records out of the alert picks; on failure it clears only the alert records.
 */
#include "quote/board_keeper.h"

#include "quote/board_rows.h"

#include <algorithm>
#include <utility>

namespace zelora {

std::vector<std::string> pickedSymbols(const RowSymbols &rows,
                                       const std::vector<std::string> &otherSymbols)
{
    std::vector<std::string> symbols;
    // Empty symbols (an unused row) and symbols already listed are skipped, so the order is that
    // of first appearance. For example, rows {"A", "", "B"} with others {"B", "C"} give A, B, C.
    const auto add = [&symbols](const std::string &symbol) {
        if (!symbol.empty() && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
            symbols.push_back(symbol);
    };
    std::for_each(rows.begin(), rows.end(), add);
    std::for_each(otherSymbols.begin(), otherSymbols.end(), add);
    return symbols;
}

BoardKeeper::BoardKeeper(BoardWriting writing)
    : m_writing(std::move(writing))
{
    choosePicks();
}

void BoardKeeper::choosePicks()
{
    // Alert symbols go before holding symbols; a symbol found in both is kept only once by
    // pickedSymbols.
    std::vector<std::string> further = m_alertSymbols;
    further.insert(further.end(), m_holdingSymbols.begin(), m_holdingSymbols.end());
    m_alerts.symbols = pickedSymbols(m_shown.board.rowSymbols(), further);
}

void BoardKeeper::setAlertSymbols(std::vector<std::string> symbols)
{
    m_alertSymbols = std::move(symbols);
    choosePicks();
}

void BoardKeeper::setHoldingSymbols(std::vector<std::string> symbols)
{
    m_holdingSymbols = std::move(symbols);
    choosePicks();
    // A copy of the board takes the rows written anew: the board shown stays as it is.
    FurtherPicks again {m_holdingSymbols, {}};
    QuoteBoard scratch = m_shown.board;
    // Before the first page nothing is read, so the holding prices become empty. Only the records
    // picked for again.symbols are kept.
    if (!m_shown.lastPage.empty())
        applyQuoteRows(m_shown.lastPage, scratch, m_writing.formats, &again);
    m_holdingPrices = std::move(again.records);
}

void BoardKeeper::keepHoldingPrices()
{
    m_holdingPrices.clear();
    for (const std::string &symbol : m_holdingSymbols) {
        if (const auto record = m_alerts.records.find(symbol); record != m_alerts.records.end())
            m_holdingPrices.insert(*record);
    }
}

void BoardKeeper::quoteRequested(std::string quoteHost)
{
    m_quoteHost = std::move(quoteHost);
    applyConnecting(m_shown.board);
}

std::optional<UpdateTimes>
BoardKeeper::quoteEnded(const RequestResult &result,
                        std::optional<std::chrono::system_clock::time_point> heldUntil)
{
    // When no wait was asked for, nextTry is empty.
    const std::string nextTry = heldUntil ? m_writing.timeTexts(*heldUntil).status : "";
    UpdateTimes times = m_writing.timeTexts(result.ended);
    if (applyQuoteResult(m_shown, result, m_quoteHost, m_writing.formats, times, nextTry,
                         &m_alerts)) {
        keepHoldingPrices();
        return times;
    }
    // The rules' records come from this page or from none: prices kept from before fire nothing.
    m_alerts.records.clear();
    return std::nullopt;
}

void BoardKeeper::refreshedOffline()
{
    applyOffline(m_shown);
}

void BoardKeeper::setRows(const RowSymbols &rows)
{
    applyRowChoice(m_shown, rows, m_writing.formats);
    choosePicks();
}

void BoardKeeper::addUndeliveredAlert(std::string alertLine)
{
    zelora::addUndeliveredAlert(m_shown, std::move(alertLine));
}

} // namespace zelora
