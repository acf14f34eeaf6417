// Joins the price history to the board: each update that read new prices appends the picked
// symbols' prices as read, and the history is trimmed once at start, off the window's thread.
#pragma once

#include "fetch/refresh_cycle.h"
#include "quote/alert_rules.h"
#include "quote/board_update.h"

#include <QObject>

#include <chrono>
#include <vector>

namespace zelora {

class BoardOwner;
class HistoryFile;
struct HistoryQuote;

// The quotes an update records: each record's read sides, a side the page did not give left out.
std::vector<HistoryQuote> historyQuotes(const AlertPrices &records);

class HistoryRecorder final : public QObject
{
    Q_OBJECT
public:
    // Starts the trim at once; `history` outlives the recorder. clock: the moment the trim keeps
    // quotes up to (the board's own clock, so that a test clock moves both).
    HistoryRecorder(BoardOwner &board, HistoryFile &history,
                    RefreshClock clock = std::chrono::system_clock::now, QObject *parent = nullptr);

private:
    void pricesRead(const AlertPrices &prices, const UpdateTimes &times,
                    std::chrono::system_clock::time_point readAt);

    HistoryFile &m_history;
};

} // namespace zelora
