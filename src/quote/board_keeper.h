// The one owner of the board the window shows: it applies each quote request's result, a new
// choice of rows and an undelivered alert through board_update, and reads each page once for the
// rows, the alert rules' symbols and the holdings' alike.
#pragma once

#include "quote/alert_rules.h"
#include "quote/board_update.h"
#include "quote/request_result.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

// How the board writes what it is given: numbers, and the moment of an update.
struct BoardWriting
{
    QuoteFormats formats;
    std::function<UpdateTimes(std::chrono::system_clock::time_point)> timeTexts;
};

// The symbols whose records each page read keeps as read, each once, rows first: the rows' and
// the others' (the alert rules' and the holdings'). The history records exactly these.
std::vector<std::string> pickedSymbols(const RowSymbols &rows,
                                       const std::vector<std::string> &otherSymbols);

class BoardKeeper
{
public:
    explicit BoardKeeper(BoardWriting writing);

    const QuoteBoard &board() const { return m_shown.board; }
    // How prices are shown and how page values are read.
    const QuoteFormats &formats() const { return m_writing.formats; }
    // The body the board's prices were read from; empty before the first page.
    const std::string &lastPage() const { return m_shown.lastPage; }

    // The alert rules' symbols: with the rows', those whose records every page read picks (see
    // pickedSymbols), from the next read on.
    void setAlertSymbols(std::vector<std::string> symbols);
    // The picked symbols' records from the last page read, the numbers as read: what the alert
    // rules are evaluated with, the holdings valued with and the price history records (empty
    // after a failed update).
    const AlertPrices &alertPrices() const { return m_alerts.records; }
    // The symbols of the holdings: every page read picks them too, and the last page read is read
    // again for them at once, so that a holding just added is valued without a request.
    void setHoldingSymbols(std::vector<std::string> symbols);
    // Their records from the last page read; kept through a failed update, as the board keeps its
    // prices.
    const SymbolRecords &holdingPrices() const { return m_holdingPrices; }
    // New prices were read into alertPicks() by another reader: the holdings' prices are theirs.
    void keepHoldingPrices();

    // A quote request went out to `quoteHost` (as the settings name it, for the hint).
    void quoteRequested(std::string quoteHost);
    // The quote request ended; `heldUntil`: when a server that asked to wait is asked again. The
    // update's times when it read new prices, nothing otherwise.
    std::optional<UpdateTimes>
    quoteEnded(const RequestResult &result,
               std::optional<std::chrono::system_clock::time_point> heldUntil);
    // An automatic refresh sent nothing: the desktop reports no network.
    void refreshedOffline();
    // The rows, shown at once from the last page read.
    void setRows(const RowSymbols &rows);
    // An alert that no notification service took: the status line's hint ends with it.
    void addUndeliveredAlert(std::string alertLine);

    // For the readers of the public providers, which write the board shown by rules of their own.
    ShownBoard &shownBoard() { return m_shown; }
    FurtherPicks &alertPicks() { return m_alerts; }
    UpdateTimes timeTexts(std::chrono::system_clock::time_point moment) const
    {
        return m_writing.timeTexts(moment);
    }

private:
    void choosePicks();

    BoardWriting m_writing;
    ShownBoard m_shown;
    FurtherPicks m_alerts; // the rows', the alert rules' and the holdings' symbols
    std::vector<std::string> m_alertSymbols;
    std::vector<std::string> m_holdingSymbols;
    SymbolRecords m_holdingPrices;
    std::string m_quoteHost; // the host of the latest quote request, for the hint
};

} // namespace zelora
