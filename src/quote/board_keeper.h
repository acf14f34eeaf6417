// The one owner of the board the window shows: it applies each quote request's result, a new
// choice of rows and an undelivered alert through board_update, and reads each page once for the
// rows and the alert rules' symbols alike.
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
// the alert rules' (holdings add theirs here). The history records exactly these.
std::vector<std::string> pickedSymbols(const RowSymbols &rows,
                                       const std::vector<std::string> &alertSymbols);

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
    // rules are evaluated with and the price history records.
    const AlertPrices &alertPrices() const { return m_alerts.records; }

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
    std::vector<std::string> m_alertSymbols;
    ShownBoard m_shown;
    FurtherPicks m_alerts;
    std::string m_quoteHost; // the host of the latest quote request, for the hint
};

} // namespace zelora
