// Joins the refresh cycle to the board: the cycle's requests and results go into the one board,
// and whoever shows the board or watches its prices hears of each change.
#pragma once

#include "fetch/refresh_cycle.h"
#include "quote/board_keeper.h"
#include "sources/offered_instruments.h"

#include <QObject>

#include <optional>
#include <utility>

namespace zelora {

class BoardOwner final : public QObject, private RefreshView
{
    Q_OBJECT
public:
    BoardOwner(RefreshEndpoints endpoints, BoardWriting writing,
               RefreshClock clock = std::chrono::system_clock::now, QObject *parent = nullptr);

    RefreshCycle &refreshCycle() { return m_cycle; }
    const RefreshCycle &refreshCycle() const { return m_cycle; }
    const QuoteBoard &board() const { return m_keeper.board(); }
    const QuoteFormats &formats() const { return m_keeper.formats(); }
    const std::string &lastPage() const { return m_keeper.lastPage(); }
    // What the rows and alerts may choose: the instruments of the last page or answer read, by
    // their names.
    std::vector<OfferedInstrument> offeredInstruments() const;

    // The rows, shown at once from the last page read, without a request.
    void setRows(const RowSymbols &rows);
    // The symbols whose records each page read picks for the alert rules, from the next read on.
    void setAlertSymbols(std::vector<std::string> symbols);
    // As BoardKeeper's: the holdings' symbols, and their prices from the last page read.
    void setHoldingSymbols(std::vector<std::string> symbols);
    const SymbolRecords &holdingPrices() const { return m_keeper.holdingPrices(); }
    // An alert that no notification service took: the status line's hint ends with it.
    void addUndeliveredAlert(std::string alertLine);

signals:
    void busyStarted();
    // A refresh has ended, after the board shows its outcome.
    void busyEnded();
    // Once for each change, with the whole board.
    void boardChanged(const zelora::QuoteBoard &board);
    // When the prices shown turn old, and when new ones end that.
    void pricesAgeChanged(bool old);
    // After an update that read new prices, once the board shows them, with the picked symbols'
    // records from the same page (pickedSymbols) and the moment the page arrived. Failed updates
    // and unreadable pages never come here.
    void pricesRead(const zelora::AlertPrices &prices, const zelora::UpdateTimes &times,
                    std::chrono::system_clock::time_point readAt);

private:
    // RefreshView
    void ShowBusy() override;
    void HideBusy() override;
    void quoteRequested(const std::string &quoteHost) override;
    bool quoteEnded(const RequestResult &result,
                    std::optional<std::chrono::system_clock::time_point> heldUntil) override;
    bool sourceEnded(ProviderId id, const SourceRoundResult &result,
                     std::chrono::system_clock::time_point ended,
                     std::optional<std::chrono::system_clock::time_point> heldUntil) override;
    void wantSymbols();
    void refreshedOffline() override;
    void pricesAged(bool old) override;

    BoardKeeper m_keeper;
    RefreshCycle m_cycle;
    // The outcome of the quote request that just ended, shown at HideBusy: after the prices' age,
    // as the window has always shown it.
    bool m_endedUnshown = false;
    std::optional<UpdateTimes> m_pricesRead;
    RowSymbols m_rows = defaultRowSymbols();
    std::vector<std::string> m_alertSymbols;
    std::vector<std::string> m_holdingSymbols;
    // The last answer a public provider gave, for rows chosen later; none after a page.
    std::optional<std::pair<ProviderId, SourceAnswer>> m_lastSource;
    std::chrono::system_clock::time_point m_readAt;
};

} // namespace zelora
