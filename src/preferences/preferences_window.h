// The settings window "Zelora Ayarları", a page per part of the widget's
// choices; a choice applies and is saved the moment it is made.
#pragma once

#include "preferences/preferences_state.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;

namespace zelora {

class KeyboardChain;

class PreferencesWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesWindow(const PreferencesState &state, QWidget *parent = nullptr);

    // A page of its own for a further part of the settings, after the ones there are.
    void addPage(QWidget *page, const QString &title);

signals:
    void windowLayerChosen(WindowLayer layer);
    void opacityChosen(int percent);
    // Only text that readQuoteSource accepts; empty text means no source of the user's own.
    void quoteSourceChosen(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildGeneralPage(const PreferencesState &state);
    QWidget *buildLayerGroup(const PreferencesState &state);
    void buildOpacityRow(QGridLayout &grid, int row, int opacity);
    void buildSourceRow(QGridLayout &grid, int row, const PreferencesState &state);
    void sliderMoved(int value);
    void sourceEdited(const QString &text);
    // Tells beside the field what becomes of the text; true when it can be used.
    bool showSourceStatus(const QString &text);
    void autostartToggled(bool on);

    PreferencesState m_state;
    QTabWidget *m_pages = nullptr;
    KeyboardChain *m_keys = nullptr;
    QButtonGroup *m_layers = nullptr;
    QSlider *m_opacity = nullptr;
    QLabel *m_opacityValue = nullptr;
    QCheckBox *m_autostart = nullptr;
    QLabel *m_autostartStatus = nullptr;
    QLineEdit *m_source = nullptr;
    QLabel *m_sourceStatus = nullptr;
    bool m_sourceRefused = false;
};

} // namespace zelora
