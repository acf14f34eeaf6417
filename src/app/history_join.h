// Joins the price history to the board window: the "Grafik" menu entry, a double click on a
// row's prices and Enter on a focused price open that instrument's chart, and resting on a price
// shows its last day under the hint.
#pragma once

#include "app/price_history.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QAction;

namespace zelora {

class TD2Object;
class TD2Scene;
class TZeloraForm;

class HistoryJoin final : public QObject
{
    Q_OBJECT
public:
    // directory: see historyDirectory(). clock: the form's own, so that a test clock moves both.
    // The form outlives the join.
    HistoryJoin(TZeloraForm &form, const QString &directory,
                RefreshClock clock = std::chrono::system_clock::now);
    ~HistoryJoin() override;

    PriceHistory &history() { return m_history; }
    // "Grafik": charts the row the menu was opened on, or the first row from the keyboard.
    QAction *chartMenuItem() const { return m_chartItem; }
    void chartMenuItemClick();
    // The row whose buy or sell text this is; none for any other object.
    std::optional<int> priceRow(const TD2Object &object) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addMenuItem();
    void openChart(int row);
    std::optional<int> priceRowAt(const QPointF &scenePos) const;
    std::optional<int> rowAt(const QPointF &scenePos) const;

    TZeloraForm &m_form;
    QPointer<TD2Scene> m_scene;
    PriceHistory m_history;
    QAction *m_chartItem = nullptr;
    // The row under the right press that opens the menu; none for a menu from the keyboard.
    std::optional<int> m_pressRow;
    std::optional<int> m_menuRow;
};

} // namespace zelora
