// The "Genel" page: the window's layer, the body's opacity, the price provider with its address
// and refresh interval, and start at login.
#pragma once

#include "preferences/preferences_state.h"
#include "sources/providers.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

namespace zelora {

class SettingsModel;

class GeneralPage : public QWidget
{
    Q_OBJECT
public:
    GeneralPage(SettingsModel &settings, const PreferencesState &state, QWidget *parent = nullptr);

    // Uses the typed source when it differs from the stored one: Enter, leaving the field and
    // closing the window come here, never a keystroke.
    void commitSource();

private:
    QWidget *buildLayerGroup();
    void buildOpacityRow(QGridLayout &grid, int row);
    void buildProviderRow(QGridLayout &grid, int row);
    void buildSourceRow(QGridLayout &grid, int row);
    void buildIntervalRow(QGridLayout &grid, int row);
    void providerChosen(int index);
    // The list's provider: the one the file names, else the page of a file with an address only,
    // else the build's.
    ProviderId shownProvider() const;
    // Enables the interval for a live feed, and says beside it why another provider has none.
    void showIntervalState();
    void sliderMoved(int value);
    // Tells beside the field what becomes of the text.
    void showSourceStatus(const QString &text);
    void autostartToggled(bool on);

    SettingsModel &m_settings;
    PreferencesState m_state;
    QButtonGroup *m_layers = nullptr;
    QSlider *m_opacity = nullptr;
    QLabel *m_opacityValue = nullptr;
    QCheckBox *m_autostart = nullptr;
    QLabel *m_autostartStatus = nullptr;
    QComboBox *m_provider = nullptr;
    QLabel *m_providerStatus = nullptr;
    QComboBox *m_interval = nullptr;
    QLabel *m_intervalStatus = nullptr;
    QLineEdit *m_source = nullptr;
    QLabel *m_sourceStatus = nullptr;
    bool m_sourceRefused = false;
};

} // namespace zelora
