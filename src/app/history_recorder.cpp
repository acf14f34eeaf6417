#include "app/history_recorder.h"

#include "app/board_owner.h"
#include "history/history_file.h"

#include <QDateTime>

namespace zelora {
namespace {

// The moment in the zone the widget runs in, so that the line carries the offset the user saw.
QDateTime localMoment(std::chrono::system_clock::time_point at)
{
    const auto msecs = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(msecs.count());
}

} // namespace

std::vector<HistoryQuote> historyQuotes(const AlertPrices &records)
{
    std::vector<HistoryQuote> quotes;
    quotes.reserve(records.size());
    for (const auto &[symbol, record] : records) {
        HistoryQuote quote {symbol, std::nullopt, std::nullopt};
        // A member the page lacked reads as 0: that is no price to remember.
        if (record.buyRead)
            quote.buy = record.buy;
        if (record.sellRead)
            quote.sell = record.sell;
        quotes.push_back(std::move(quote));
    }
    return quotes;
}

HistoryRecorder::HistoryRecorder(BoardOwner &board, HistoryFile &history, RefreshClock clock,
                                 QObject *parent)
    : QObject(parent)
    , m_history(history)
{
    connect(&board, &BoardOwner::pricesRead, this, &HistoryRecorder::pricesRead);
    m_history.trimInBackground(localMoment(clock()));
}

// One small append on the window thread: the quotes wait in memory while a trim holds the file.
void HistoryRecorder::pricesRead(const AlertPrices &prices, const UpdateTimes &,
                                 std::chrono::system_clock::time_point readAt)
{
    const std::vector<HistoryQuote> quotes = historyQuotes(prices);
    m_history.append(localMoment(readAt), quotes);
}

} // namespace zelora
