// The alert rules at work: evaluated at each page read, sent as desktop notifications, and an alert
// that no notification service took kept in the log and the status line's hint.
#pragma once

#include "quote/alert_rules.h"
#include "quote/alert_texts.h"
#include "quote/board_update.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace zelora {

class BoardOwner;
class DesktopNotifier;

class AlertDispatch final : public QObject
{
    Q_OBJECT
public:
    // `window` is the one asked for attention when an alert reaches only its status line.
    AlertDispatch(BoardOwner &board, QWidget &window);
    ~AlertDispatch() override;

    // The rules evaluated from the next page read on; a rule kept unchanged keeps its armed state.
    void setRules(std::vector<AlertRule> rules);
    const std::vector<AlertRule> &rules() const { return m_engine.rules(); }
    // Where alerts are sent: the session bus unless a bus connection is named here (a test's own).
    void setNotificationBus(const QString &connectionName);

private:
    void pricesRead(const AlertPrices &prices, const UpdateTimes &times);
    void undelivered(const AlertNotice &notice, const QString &reason);
    DesktopNotifier &notifier();

    BoardOwner &m_board;
    QPointer<QWidget> m_window;
    AlertEngine m_engine;
    QString m_busName;
    // Made at the first alert: a widget without rules never connects to the session bus.
    std::unique_ptr<DesktopNotifier> m_notifier;
};

} // namespace zelora
