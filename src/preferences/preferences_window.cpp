/*
 * A top-level settings window that shows four pages in tabs above a close button and deletes
 * itself whenever it closes. setOffered passes the offered instruments on to the rows and alerts
 * pages. Every way of closing, whether the button, Escape or the window frame, goes through
 * closeEvent, which first commits the source still typed on the general page.
 */
#include "preferences/preferences_window.h"

#include "preferences/alerts_page.h"
#include "preferences/general_page.h"
#include "preferences/holdings_page.h"
#include "preferences/rows_page.h"
#include "preferences/keyboard_chain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

PreferencesWindow::PreferencesWindow(SettingsModel &settings, const PreferencesState &state,
                                     QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"PreferencesWindow"_s);
    setWindowTitle(u"Zelora Ayarları"_s);
    // Each close destroys the window and its pages, so their pointers must not be kept past it.
    setAttribute(Qt::WA_DeleteOnClose);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"Pages"_s);
    // The pages are made without a parent; addTab reparents them under the tab widget.
    m_general = new GeneralPage(settings, state);
    m_rows = new RowsPage(settings);
    m_alerts = new AlertsPage(settings);
    m_holdings = new HoldingsPage(settings);
    m_pages->addTab(m_general, u"Genel"_s);
    m_pages->addTab(m_rows, u"Satırlar"_s);
    m_pages->addTab(m_alerts, u"Alarmlar"_s);
    m_pages->addTab(m_holdings, u"Varlıklar"_s);

    auto *close = new QPushButton(u"Kapat"_s, this);
    close->setObjectName(u"CloseButton"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Tab visits the page tabs, the shown page's controls in the order they are read, then
    // "Kapat"; Ctrl+Tab turns the pages from anywhere in the window.
    m_keys = new KeyboardChain(m_pages, {close});
}

void PreferencesWindow::setOffered(const std::vector<OfferedInstrument> &offered)
{
    m_rows->setOffered(offered);
    m_alerts->setOffered(offered);
}

void PreferencesWindow::keyPressEvent(QKeyEvent *event)
{
    // Only Escape without modifiers closes. It calls close() so that closeEvent still commits the
    // typed source.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void PreferencesWindow::closeEvent(QCloseEvent *event)
{
    // The commit runs before the base handler, while the general page certainly still exists.
    m_general->commitSource();
    QWidget::closeEvent(event);
}

} // namespace zelora
