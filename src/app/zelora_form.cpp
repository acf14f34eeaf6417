#include "app/zelora_form.h"

#include "app/about_window.h"
#include "app/alert_dispatch.h"
#include "app/board_view.h"
#include "app/desktop_follower.h"
#include "app/holdings_view.h"
#include "app/source_choice.h"
#include "app/quote_formats.h"
#include "app/window_placement.h"
#include "app/zelora_form_layout.h"
#include "app/zelora_form_scene.h"
#include "platform/desktop_platform.h"
#include "preferences/preferences_window.h"
#include "quote/board_rows.h"
#include "scene/scene_announcement.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_scene.h"
#include "settings/settings_model.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace zelora {

TZeloraForm::TZeloraForm(RefreshEndpoints endpoints, std::unique_ptr<SettingsModel> settings,
                         RefreshClock clock, QWidget *parent)
    : QWidget(parent,
              Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , m_endpoints(std::move(endpoints))
    , m_board(m_endpoints, boardWritingFromPlatform(), std::move(clock))
    , m_alerts(std::make_unique<AlertDispatch>(m_board, *this))
    , m_settings(std::move(settings))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A desktop widget is rarely the active window; its hints must show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(QStringLiteral("Zelora"));
    buildPopupMenu();
    buildScene();
    followBoard();
    FormCreate();
}

TZeloraForm::TZeloraForm(RefreshEndpoints endpoints, std::nullptr_t, RefreshClock clock,
                         QWidget *parent)
    : TZeloraForm(std::move(endpoints), std::unique_ptr<SettingsModel>(), std::move(clock), parent)
{ }

TZeloraForm::~TZeloraForm()
{
    delete m_preferences;
    FormDestroy();
}

void TZeloraForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto addItem = [this](const char *name, const QString &caption, auto handler) {
        QAction *item = PopupMenu1->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, handler);
    };
    const auto addSeparator = [this](const char *name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    addItem("AboutMenuItem", QStringLiteral("Zelora Hakkında"), &TZeloraForm::AboutMenuItemClick);
    addSeparator("MenuItem1");
    addItem("MenuItem2", QStringLiteral("Güncelle"), &TZeloraForm::MenuItem2Click);
    addItem("SettingsMenuItem", QStringLiteral("Ayarlar\u2026"),
            &TZeloraForm::openSettingsWindow);
    addSeparator("MenuItem3");
    addItem("MenuItem4", QStringLiteral("Kapat"), &TZeloraForm::MenuItem4Click);
}

void TZeloraForm::buildScene()
{
    installZeloraFormAccessibility();
    ControlsScene = new TD2Scene(this);
    ControlsScene->setObjectName(QStringLiteral("ControlsScene"));
    ControlsScene->setTransparency(true);
    TD2Object *root = ControlsScene->root();
    root->setObjectName(QStringLiteral("Root1"));
    root->setPopupMenu(PopupMenu1);

    FormObjects objects = buildFormObjects(*root, PopupMenu1);
    m_view = std::make_unique<BoardView>(objects);
    m_holdings = std::make_unique<HoldingsView>(m_board, objects);
    m_objects = std::move(objects.byName);
    m_desktop = std::make_unique<DesktopFollower>(*this, *ControlsScene,
                                                  *m_objects.value(QStringLiteral("BackgroundImage")));
    AniIndicator1 = objects.busyIndicator;
    CloseButton = static_cast<TD2BitmapButton *>(m_objects.value(QStringLiteral("CloseButton")));
    MinimizeButton
        = static_cast<TD2BitmapButton *>(m_objects.value(QStringLiteral("MinimizeButton")));
    connect(CloseButton, &TD2BitmapButton::clicked, this, &TZeloraForm::CloseButtonClick);
    connect(MinimizeButton, &TD2BitmapButton::clicked, this, &TZeloraForm::MinimizeButtonClick);
    m_announcement = new SceneAnnouncement(root);
    m_announcement->setObjectName(QStringLiteral("StatusAnnouncement"));
    showBoard(m_board.board());
    // Keyboard focus on the window lands on the first price, never on the anonymous scene.
    ControlsScene->setFocusObject(m_view->firstPrice());
}

void TZeloraForm::FormCreate()
{
    // Only the name: a display name would be appended to every other window's title on X11.
    QCoreApplication::setApplicationName(QStringLiteral("Zelora"));
    setFixedSize(kFormWidth, kFormHeight);
    ControlsScene->setGeometry(rect());
    LoadWindowPosition();
    if (m_settings) {
        // The position is the one value the window keeps itself until a drag ends or it closes.
        connect(m_settings.get(), &SettingsModel::finalSave, this,
                &TZeloraForm::SaveWindowPosition);
        connect(m_settings.get(), &SettingsModel::changed, this, &TZeloraForm::applySettings);
        applySettings({Setting::WindowLayer, Setting::Opacity, Setting::Row1, Setting::Alerts});
        m_holdings->follow(*m_settings);
    }
    // Kept when a drag ends, so that a process killed or cut off from its display reopens in place.
    connect(ControlsScene, &TD2Scene::windowDragged, this, &TZeloraForm::SaveWindowPosition);
    m_desktop->follow();
    ApplyTextFont();
    refreshCycle().start();
}

// The one way settings reach the window: at start, and at each change the model announces.
void TZeloraForm::applySettings(const QList<Setting> &what)
{
    if (what.contains(Setting::WindowLayer))
        m_desktop->setWindowLayer(m_settings->windowLayer());
    if (what.contains(Setting::Opacity))
        setBodyOpacity(m_settings->opacity());
    if (what.contains(Setting::Row1) || what.contains(Setting::Row2)
        || what.contains(Setting::Row3))
        displayRows(m_settings->rows());
    if (what.contains(Setting::Alerts))
        setAlertRules(usableAlertRules(m_settings->alerts()));
    followSourceSettings(refreshCycle(), *m_settings, what);
}

void TZeloraForm::FormDestroy()
{
    SaveWindowPosition();
    refreshCycle().releaseQuoteWorker();
}

void TZeloraForm::LoadWindowPosition()
{
    placeWindow(*this, m_settings ? m_settings->windowPosition() : std::nullopt);
}

void TZeloraForm::SaveWindowPosition()
{
    // A Wayland client's pos() is not where its window is; the saved place stays for X11.
    if (m_settings && clientPlacesWindows())
        m_settings->setWindowPosition(pos());
}

void TZeloraForm::ApplyTextFont()
{
    for (TD2Object *child : ControlsScene->root()->childObjects()) {
        if (auto *text = qobject_cast<TD2Text *>(child))
            text->setFontFamily(QStringLiteral("Arial"));
    }
}

QString TZeloraForm::statusText() const
{
    return QString::fromStdString(m_board.board().slot(BoardSlot::StatusText).text);
}

void TZeloraForm::showBoard(const QuoteBoard &board)
{
    const QString previousStatus = m_view->statusText();
    m_view->show(board);
    statusChanged(*this, previousStatus, statusText());
}

void TZeloraForm::setAlertRules(std::vector<AlertRule> rules)
{
    m_alerts->setRules(std::move(rules));
}

const std::vector<AlertRule> &TZeloraForm::alertRules() const
{
    return m_alerts->rules();
}

// The window shows the board and what the cycle is doing; the alerts follow the board themselves.
void TZeloraForm::followBoard()
{
    connect(&m_board, &BoardOwner::busyStarted, this, &TZeloraForm::ShowBusy);
    connect(&m_board, &BoardOwner::busyEnded, this, &TZeloraForm::HideBusy);
    connect(&m_board, &BoardOwner::boardChanged, this, &TZeloraForm::showBoard);
    connect(&m_board, &BoardOwner::pricesAgeChanged, this,
            [this](bool old) { m_view->showPricesOld(old); });
}

void TZeloraForm::ShowBusy()
{
    AniIndicator1->setVisible(true);
    AniIndicator1->setEnabled(true);
}

// An update has ended, with its status: a screen reader hears it, and the focus stays put.
void TZeloraForm::HideBusy()
{
    AniIndicator1->setEnabled(false);
    AniIndicator1->setVisible(false);
    m_announcement->announce(statusText().trimmed());
}

void TZeloraForm::setBodyOpacity(int percent)
{
    m_desktop->setBodyOpacity(percent);
}

PreferencesWindow *TZeloraForm::preferencesWindow() const
{
    return m_preferences;
}

void TZeloraForm::openSettingsWindow()
{
    if (!m_settings)
        return;
    // No parent: a window kept below the others must not take its settings down with it.
    if (!m_preferences)
        m_preferences = new PreferencesWindow(*m_settings, preferencesStateOfThisDesktop());
    // The lists offer what the last page read carries, which may have changed since.
    m_preferences->setOffered(m_board.offeredInstruments());
    m_preferences->show();
    m_preferences->raise();
    if (mayActivateWindows())
        m_preferences->activateWindow();
}

void TZeloraForm::closeEvent(QCloseEvent *event)
{
    if (m_preferences)
        m_preferences->close();
    QWidget::closeEvent(event);
}

void TZeloraForm::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F5 && modifiers == Qt::NoModifier)
        MenuItem2Click();
    else if (event->key() == Qt::Key_Menu
             || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))
        popupMenuFromKeyboard();
    else
        QWidget::keyPressEvent(event);
}

// At the middle of the window, with the first entry chosen, so that the arrow keys and Enter go on
// from there.
void TZeloraForm::popupMenuFromKeyboard()
{
    PopupMenu1->popup(mapToGlobal(rect().center()));
    PopupMenu1->setActiveAction(PopupMenu1->actions().value(0));
}

void TZeloraForm::MenuItem2Click()
{
    refreshCycle().RefreshQuotes();
}

void TZeloraForm::MenuItem4Click()
{
    close();
}

void TZeloraForm::CloseButtonClick()
{
    close();
}

void TZeloraForm::MinimizeButtonClick()
{
    showMinimized();
}

void TZeloraForm::AboutMenuItemClick()
{
    showAboutWindow(*this, m_endpoints.siteHost);
}

} // namespace zelora
