// The settings window "Zelora Ayarları": a thin shell that adds one page per part of the widget's
// choices. The pages write the settings model; a choice applies the moment it is made.
#pragma once

#include "preferences/preferences_state.h"
#include "sources/offered_instruments.h"

#include <QWidget>
#include <string>
#include <vector>

class QTabWidget;

namespace zelora {

class AlertsPage;
class GeneralPage;
class HoldingsPage;
class RowsPage;
class SettingsModel;
class KeyboardChain;

class PreferencesWindow : public QWidget
{
    Q_OBJECT
public:
    PreferencesWindow(SettingsModel &settings, const PreferencesState &state,
                      QWidget *parent = nullptr);

    // What the "Satırlar" lists and the "Alarmlar" editor offer: the instruments of the provider's
    // last answer.
    void setOffered(const std::vector<OfferedInstrument> &offered);

    GeneralPage *generalPage() const { return m_general; }
    RowsPage *rowsPage() const { return m_rows; }
    AlertsPage *alertsPage() const { return m_alerts; }
    HoldingsPage *holdingsPage() const { return m_holdings; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A source still being typed is used as it stands when the window closes.
    void closeEvent(QCloseEvent *event) override;

private:
    QTabWidget *m_pages = nullptr;
    GeneralPage *m_general = nullptr;
    RowsPage *m_rows = nullptr;
    AlertsPage *m_alerts = nullptr;
    HoldingsPage *m_holdings = nullptr;
    KeyboardChain *m_keys = nullptr;
};

} // namespace zelora
