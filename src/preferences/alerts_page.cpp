#include "preferences/alerts_page.h"

#include "preferences/alert_editor.h"
#include "preferences/spoken_controls.h"
#include "quote/alert_texts.h"
#include "settings/settings_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

QString unreadableAlertSentence(const StoredAlert &alert)
{
    QStringList parts;
    for (const ConfigAttribute &a : alert.attributes)
        parts << a.name + u"=\""_s + a.value + u'"';
    return u"Okunamayan alarm ("_s + alertRefusalText(alert.refusal) + u"): "_s
        + (parts.isEmpty() ? u"boş"_s : parts.join(u' '));
}

AlertsPage::AlertsPage(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(u"AlertsPage"_s);
    buildControls();
    connectControls();
    m_alerts = m_settings.alerts();
    fillList(-1);
}

void AlertsPage::buildControls()
{
    auto *label = new QLabel(u"&Alarmlar"_s, this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"AlertList"_s);
    m_list->setAccessibleName(u"Alarmlar"_s);
    selectOnKeyboardFocus(m_list);
    // An unreadable rule quotes the file and runs long: it wraps rather than scrolls sideways.
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setBuddy(m_list);
    m_add = new QPushButton(u"&Ekle"_s, this);
    m_add->setObjectName(u"AddAlertButton"_s);
    m_edit = new QPushButton(u"&Düzenle"_s, this);
    m_edit->setObjectName(u"EditAlertButton"_s);
    m_remove = new QPushButton(u"&Sil"_s, this);
    m_remove->setObjectName(u"RemoveAlertButton"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void AlertsPage::connectControls()
{
    connect(m_list, &QListWidget::itemSelectionChanged, this, &AlertsPage::updateButtons);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openEditor(std::size_t(m_list->row(item))); });
    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            openEditor(std::size_t(selectedRow()));
    });
    connect(m_remove, &QPushButton::clicked, this, &AlertsPage::removeSelected);
}

// The list as the page holds it goes to the model; the names it is kept under come back from the
// model, so that the next edit keeps every unreadable entry's.
void AlertsPage::storeAlerts()
{
    m_settings.setAlerts(m_alerts);
    m_alerts = m_settings.alerts();
}

void AlertsPage::fillList(int selected)
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const StoredAlert &alert : m_alerts) {
        auto *item = new QListWidgetItem(
            alert.rule ? QString::fromStdString(alertSentence(*alert.rule))
                       : unreadableAlertSentence(alert), m_list);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    if (selected >= 0)
        m_list->setCurrentRow(selected);
    updateButtons();
}

int AlertsPage::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// A list that takes the focus gets a current row without a selection: only a selection counts.
void AlertsPage::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
    m_add->setEnabled(m_alerts.size() < kMaxAlertRules);
}

void AlertsPage::openEditor(std::optional<std::size_t> index)
{
    if (m_editor || (index && *index >= m_alerts.size())
        || (!index && m_alerts.size() >= kMaxAlertRules))
        return;
    auto *editor = new AlertEditor(index ? &m_alerts[*index] : nullptr, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    connect(editor, &QDialog::finished, this, [this, editor, index](int result) {
        // The dialog is deleted later; from now on the page has no editor open.
        m_editor.clear();
        if (result != QDialog::Accepted || !editor->rule())
            return;
        StoredAlert stored = storedAlertFor(*editor->rule());
        // Under the name of the entry it replaces, so that a rule an unreadable repetition of its
        // name follows keeps that name.
        if (index)
            stored.name = m_alerts[*index].name;
        std::size_t at = m_alerts.size();
        if (index)
            m_alerts[at = *index] = stored;
        else
            m_alerts.push_back(stored);
        storeAlerts();
        fillList(int(at));
    });
    editor->open();
}

void AlertsPage::removeSelected()
{
    const int row = selectedRow();
    if (row < 0 || std::size_t(row) >= m_alerts.size())
        return;
    m_alerts.erase(m_alerts.begin() + row);
    storeAlerts();
    fillList(std::min(row, int(m_alerts.size()) - 1));
}

} // namespace zelora
