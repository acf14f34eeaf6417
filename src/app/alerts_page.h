// The "Alarmlar" page: the price alert rules as sentences, and an editor to add, change and remove
// them.
#pragma once

#include "settings/alert_rules_setting.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelora {

class TZeloraForm;

// "Altın satış en az 2.950,50 TL": the instrument's name, the side, the direction and the price in
// Turkish grouping with the instrument's decimals.
QString alertSentence(const AlertRule &rule);
// A rule that cannot be used, with why and what the file holds.
QString unreadableAlertSentence(const StoredAlert &alert);

// One rule: instrument (a known name or any symbol), side, direction and price.
class AlertEditor : public QDialog
{
    Q_OBJECT
public:
    // Starts from `alert` when there is one: a readable rule as it is, an unreadable one with what
    // can be taken from it.
    explicit AlertEditor(const StoredAlert *alert, QWidget *parent = nullptr);

    QComboBox *instrumentField() const { return m_instrument; }
    QComboBox *sideField() const { return m_side; }
    QComboBox *directionField() const { return m_direction; }
    QLineEdit *priceField() const { return m_price; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *instrumentMessage() const { return m_instrumentMessage; }
    QLabel *priceMessage() const { return m_priceMessage; }

    // The rule the fields describe, when they can be read; set once the editor is accepted.
    const std::optional<AlertRule> &rule() const { return m_rule; }

private:
    void trySave();
    // Shows why beside the field, to the eye and to a screen reader; empty clears it.
    static void tell(QLabel *message, QWidget *field, const QString &why);

    QComboBox *m_instrument = nullptr;
    QComboBox *m_side = nullptr;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_instrumentMessage = nullptr;
    QLabel *m_priceMessage = nullptr;
    QPushButton *m_save = nullptr;
    std::optional<AlertRule> m_rule;
};

class AlertsPage : public QWidget
{
    Q_OBJECT
public:
    explicit AlertsPage(QWidget *parent = nullptr);

    // The rules as the file holds them, unreadable ones included; no signal.
    void setAlerts(std::vector<StoredAlert> alerts);
    const std::vector<StoredAlert> &alerts() const { return m_alerts; }

    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }
    // The editor while it is open.
    AlertEditor *editor() const { return m_editor; }

signals:
    // After each addition, change or removal: the whole list to store.
    void alertsChanged(const std::vector<StoredAlert> &alerts);

private:
    void fillList(int selected);
    void updateButtons();
    int selectedRow() const; // -1 without a selection
    void openEditor(std::optional<std::size_t> index);
    void removeSelected();

    std::vector<StoredAlert> m_alerts;
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    QPointer<AlertEditor> m_editor;
};

// Fills the page with the window's rules; every change is stored, saved and passed to the window
// at once.
void bindAlertsPage(AlertsPage &page, TZeloraForm &form);

} // namespace zelora
