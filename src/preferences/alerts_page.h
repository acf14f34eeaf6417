// The "Alarmlar" page: the price alert rules as sentences, with Add, Edit and Remove; every change
// goes to the settings model at once.
#pragma once

#include "preferences/entry_list.h"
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
    // What the provider's last answer carries, for the editor's instrument list from its next
    // opening on.
    void setOffered(const std::vector<OfferedInstrument> &offered) { m_offered = offered; }

    QListWidget *list() const { return m_entries->list(); }
    QPushButton *addButton() const { return m_entries->addButton(); }
    QPushButton *editButton() const { return m_entries->editButton(); }
    QPushButton *removeButton() const { return m_entries->removeButton(); }
    // The editor while it is open.
    AlertEditor *editor() const { return m_editor; }

private:
    void storeAlerts();
    void fillList(int selected);
    void openEditor(std::optional<std::size_t> index);
    void remove(std::size_t index);

    SettingsModel &m_settings;
    std::vector<StoredAlert> m_alerts;
    std::vector<OfferedInstrument> m_offered;
    EntryList *m_entries = nullptr;
    QPointer<AlertEditor> m_editor;
};

} // namespace zelora
