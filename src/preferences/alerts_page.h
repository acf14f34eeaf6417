// The "Alarmlar" page: the price alert rules as sentences, with Add, Edit and Remove; every change
// goes to the settings model at once.
#pragma once

#include "preferences/alert_editor.h"
#include "settings/alert_rules_setting.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QListWidget;
class QPushButton;

namespace zelora {

class SettingsModel;

// A rule that cannot be used, with why and what the file holds.
QString unreadableAlertSentence(const StoredAlert &alert);

class AlertsPage : public QWidget
{
    Q_OBJECT
public:
    explicit AlertsPage(SettingsModel &settings, QWidget *parent = nullptr);

    const std::vector<StoredAlert> &alerts() const { return m_alerts; }

    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }
    // The editor while it is open.
    AlertEditor *editor() const { return m_editor; }

private:
    void buildControls();
    void connectControls();
    void storeAlerts();
    void fillList(int selected);
    void updateButtons();
    int selectedRow() const; // -1 without a selection
    void openEditor(std::optional<std::size_t> index);
    void removeSelected();

    SettingsModel &m_settings;
    std::vector<StoredAlert> m_alerts;
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    QPointer<AlertEditor> m_editor;
};

} // namespace zelora
