#include "app/alert_dispatch.h"

#include "app/board_owner.h"
#include "platform/desktop_notifier.h"

#include <QApplication>

#include <cstdio>

namespace zelora {

AlertDispatch::AlertDispatch(BoardOwner &board, QWidget &window)
    : m_board(board)
    , m_window(&window)
{
    connect(&board, &BoardOwner::pricesRead, this, &AlertDispatch::pricesRead);
}

AlertDispatch::~AlertDispatch() = default;

void AlertDispatch::setRules(std::vector<AlertRule> rules)
{
    m_board.setAlertSymbols(alertSymbols(rules));
    m_engine.setRules(std::move(rules));
}

void AlertDispatch::setNotificationBus(const QString &connectionName)
{
    m_notifier.reset();
    m_busName = connectionName;
}

DesktopNotifier &AlertDispatch::notifier()
{
    if (!m_notifier)
        m_notifier = desktopNotifier(m_busName);
    return *m_notifier;
}

// Only an update that read the page comes here, so prices kept from before (old or not) and the
// board before its first update never fire a rule.
void AlertDispatch::pricesRead(const AlertPrices &prices, const UpdateTimes &times)
{
    if (m_engine.rules().empty())
        return;
    for (const AlertFiring &firing : m_engine.evaluate(prices)) {
        const AlertNotice notice = alertNotice(m_engine.rules()[firing.rule], firing.price,
                                               m_board.formats().display, times.status);
        notifier().notify(QString::fromStdString(notice.summary),
                          QString::fromStdString(notice.body),
                          [this, notice](const QString &reason) { undelivered(notice, reason); });
    }
}

// A line per alert, not once: the log is the only record of the alerts the hint no longer shows,
// and a rule fires once per crossing, so the lines come no faster than the prices cross lines.
void AlertDispatch::undelivered(const AlertNotice &notice, const QString &reason)
{
    std::fprintf(stderr, "zelora: alert not shown by a notification service (%s): %s\n",
                 qUtf8Printable(reason), notice.line.c_str());
    m_board.addUndeliveredAlert(notice.line);
    if (m_window)
        QApplication::alert(m_window);
}

} // namespace zelora
