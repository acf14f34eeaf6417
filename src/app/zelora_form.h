// TZeloraForm: the quote board window. It builds its scene from the layout table, mirrors the
// quote board into the scene's texts, and binds the window's commands, timers and settings.
#pragma once

#include "app/board_owner.h"
#include "app/zelora_form_accessibility.h"
#include "quote/alert_rules.h"
#include "quote/quote_board.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QAction;

namespace zelora {

class AlertDispatch;
class BoardView;
class DesktopFollower;
class HoldingsView;
class PreferencesWindow;
class SettingsModel;
enum class Setting;
class TD2AniIndicator;
class SceneAnnouncement;
class TD2BitmapButton;
class TD2Object;
class TD2Scene;

class TZeloraForm : public QWidget, public StatusWindow
{
    Q_OBJECT
public:
    // settings: where the window reopens, how it looks, its rows and alert rules, and where it
    // keeps what the user changes; none for a window that neither reads nor writes them (it opens
    // centred, with the designed look). clock: the moment of each update.
    TZeloraForm(RefreshEndpoints endpoints, std::unique_ptr<SettingsModel> settings,
                RefreshClock clock = std::chrono::system_clock::now, QWidget *parent = nullptr);
    // Without settings; spelled out so that a caller need not see the settings model's type.
    TZeloraForm(RefreshEndpoints endpoints, std::nullptr_t,
                RefreshClock clock = std::chrono::system_clock::now, QWidget *parent = nullptr);
    ~TZeloraForm() override;

    TD2Scene *scene() const { return ControlsScene; }
    TD2Object *object(const QString &name) const { return m_objects.value(name); }
    QMenu *popupMenu() const { return PopupMenu1; }
    RefreshCycle &refreshCycle() { return m_board.refreshCycle(); }
    // The board and its updates, for the units joined to the window (the price history).
    BoardOwner &boardOwner() { return m_board; }
    // The settings window while it is open.
    PreferencesWindow *preferencesWindow() const;

    // The body's opacity in percent; drawn only where a compositor can blend it.
    void setBodyOpacity(int percent);
    const QuoteBoard &board() const { return m_board.board(); }
    // The body the board's prices were read from; empty before the first page.
    const std::string &lastPage() const { return m_board.lastPage(); }
    // What the status line says.
    QString statusText() const override;

    // Shows these rows at once from the last page read; the settings keep what they keep.
    void displayRows(const RowSymbols &rows) { m_board.setRows(rows); }
    // The holdings' total at the left of the status line.
    HoldingsView &holdingsView() { return *m_holdings; }
    // The settings the window reads and writes; none for a window without them.
    SettingsModel *settings() const { return m_settings.get(); }
    // The rules evaluated at each update, from the next one on; a rule kept unchanged keeps its
    // armed state.
    void setAlertRules(std::vector<AlertRule> rules);
    const std::vector<AlertRule> &alertRules() const;
    AlertDispatch &alertDispatch() { return *m_alerts; }

    void MenuItem2Click();
    void MenuItem4Click();
    void AboutMenuItemClick();
    // Opens the settings window, or raises the one that is open.
    void openSettingsWindow();
    void CloseButtonClick();
    void MinimizeButtonClick();

protected:
    // F5 updates; the Menu key and Shift+F10 open the context menu.
    void keyPressEvent(QKeyEvent *event) override;
    // The settings window goes with the widget.
    void closeEvent(QCloseEvent *event) override;

private:
    void popupMenuFromKeyboard();
    void buildScene();
    void buildPopupMenu();
    void FormCreate();
    void FormDestroy();
    void LoadWindowPosition();
    void SaveWindowPosition();
    void ApplyTextFont();
    void showBoard(const QuoteBoard &board);
    // Applies what the settings hold now: all of it at start, then what each change names.
    void applySettings(const QList<Setting> &what);
    void followBoard();
    void ShowBusy();
    void HideBusy();

    RefreshEndpoints m_endpoints;
    BoardOwner m_board; // the board and its refresh cycle
    std::unique_ptr<AlertDispatch> m_alerts;
    std::unique_ptr<SettingsModel> m_settings;
    QPointer<PreferencesWindow> m_preferences;

    TD2Scene *ControlsScene = nullptr;
    QHash<QString, TD2Object *> m_objects;
    std::unique_ptr<BoardView> m_view;
    std::unique_ptr<HoldingsView> m_holdings;
    std::unique_ptr<DesktopFollower> m_desktop;
    TD2AniIndicator *AniIndicator1 = nullptr;
    TD2BitmapButton *CloseButton = nullptr;
    TD2BitmapButton *MinimizeButton = nullptr;
    QMenu *PopupMenu1 = nullptr;
    SceneAnnouncement *m_announcement = nullptr;
};

} // namespace zelora
