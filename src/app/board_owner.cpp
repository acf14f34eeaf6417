#include "app/board_owner.h"

#include <utility>

namespace zelora {

BoardOwner::BoardOwner(RefreshEndpoints endpoints, BoardWriting writing, RefreshClock clock,
                       QObject *parent)
    : QObject(parent)
    , m_keeper(std::move(writing))
    , m_cycle(*this, std::move(endpoints), std::move(clock))
{ }

void BoardOwner::setRows(const RowSymbols &rows)
{
    m_keeper.setRows(rows);
    emit boardChanged(m_keeper.board());
}

void BoardOwner::setAlertSymbols(std::vector<std::string> symbols)
{
    m_keeper.setAlertSymbols(std::move(symbols));
}

void BoardOwner::setHoldingSymbols(std::vector<std::string> symbols)
{
    m_keeper.setHoldingSymbols(std::move(symbols));
}

void BoardOwner::addUndeliveredAlert(std::string alertLine)
{
    m_keeper.addUndeliveredAlert(std::move(alertLine));
    emit boardChanged(m_keeper.board());
}

void BoardOwner::ShowBusy()
{
    emit busyStarted();
}

void BoardOwner::HideBusy()
{
    if (std::exchange(m_endedUnshown, false)) {
        emit boardChanged(m_keeper.board());
        if (const std::optional<UpdateTimes> times = std::exchange(m_pricesRead, std::nullopt))
            emit pricesRead(m_keeper.alertPrices(), *times);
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
    m_endedUnshown = true;
    return m_pricesRead.has_value();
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
