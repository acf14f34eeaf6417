// The "Varlıklar" page: the holdings as sentences, with Add, Edit and Remove, and whether the
// widget shows their total; every change goes to the settings model at once.
#pragma once

#include "preferences/entry_list.h"
#include "preferences/holding_editor.h"
#include "settings/holdings_setting.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace zelora {

class SettingsModel;
enum class Setting;

// A holding that cannot be used, with why and what the file holds.
QString unreadableHoldingSentence(const StoredHolding &stored);

class HoldingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit HoldingsPage(SettingsModel &settings, QWidget *parent = nullptr);

    const std::vector<StoredHolding> &holdings() const { return m_holdings; }

    QListWidget *list() const { return m_entries->list(); }
    QPushButton *addButton() const { return m_entries->addButton(); }
    QPushButton *editButton() const { return m_entries->editButton(); }
    QPushButton *removeButton() const { return m_entries->removeButton(); }
    QCheckBox *showTotalBox() const { return m_showTotal; }
    // The editor while it is open.
    HoldingEditor *editor() const { return m_editor; }

private:
    void storeHoldings();
    void fillList(int selected);
    void openEditor(std::optional<std::size_t> index);
    void editorFinished(const HoldingEditor &editor, std::optional<std::size_t> index);
    void remove(std::size_t index);
    void settingsChanged(const QList<Setting> &what);

    SettingsModel &m_settings;
    std::vector<StoredHolding> m_holdings;
    EntryList *m_entries = nullptr;
    QCheckBox *m_showTotal = nullptr;
    QPointer<HoldingEditor> m_editor;
};

} // namespace zelora
