#include "preferences/holdings_page.h"

#include "preferences/spoken_controls.h"
#include "settings/numbered_entries.h"
#include "settings/settings_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

QString unreadableHoldingSentence(const StoredHolding &stored)
{
    const QString attributes = attributesText(stored.attributes);
    return u"Okunamayan varlık ("_s + storedHoldingRefusalText(stored.refusal) + u"): "_s
        + (attributes.isEmpty() ? u"boş"_s : attributes);
}

HoldingsPage::HoldingsPage(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(u"HoldingsPage"_s);
    buildControls();
    connectControls();
    m_holdings = m_settings.holdings();
    fillList(-1);
}

void HoldingsPage::buildControls()
{
    auto *label = new QLabel(u"&Varlıklar"_s, this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"HoldingList"_s);
    m_list->setAccessibleName(u"Varlıklar"_s);
    selectOnKeyboardFocus(m_list);
    // An unreadable holding quotes the file and runs long: it wraps rather than scrolls sideways.
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setBuddy(m_list);
    m_add = new QPushButton(u"&Ekle"_s, this);
    m_add->setObjectName(u"AddHoldingButton"_s);
    m_edit = new QPushButton(u"&Düzenle"_s, this);
    m_edit->setObjectName(u"EditHoldingButton"_s);
    m_remove = new QPushButton(u"&Sil"_s, this);
    m_remove->setObjectName(u"RemoveHoldingButton"_s);
    m_showTotal = new QCheckBox(u"&Toplamı widget'ta göster"_s, this);
    m_showTotal->setObjectName(u"ShowHoldingsTotalBox"_s);
    m_showTotal->setChecked(m_settings.isHoldingsShown());

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->addWidget(m_showTotal);
}

void HoldingsPage::connectControls()
{
    connect(m_list, &QListWidget::itemSelectionChanged, this, &HoldingsPage::updateButtons);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openEditor(std::size_t(m_list->row(item))); });
    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            openEditor(std::size_t(selectedRow()));
    });
    connect(m_remove, &QPushButton::clicked, this, &HoldingsPage::removeSelected);
    connect(m_showTotal, &QCheckBox::toggled, &m_settings, &SettingsModel::setHoldingsShown);
    connect(&m_settings, &SettingsModel::changed, this, &HoldingsPage::settingsChanged);
}

// The names the list is kept under come back from the model, so that the next edit keeps every
// unreadable entry's.
void HoldingsPage::storeHoldings()
{
    m_settings.setHoldings(m_holdings);
    m_holdings = m_settings.holdings();
}

void HoldingsPage::fillList(int selected)
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const StoredHolding &stored : m_holdings) {
        auto *item = new QListWidgetItem(
            stored.holding ? QString::fromStdString(holdingSentence(*stored.holding))
                           : unreadableHoldingSentence(stored),
            m_list);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    if (selected >= 0)
        m_list->setCurrentRow(selected);
    updateButtons();
}

int HoldingsPage::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// A list that takes the focus gets a current row without a selection: only a selection counts.
void HoldingsPage::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
    m_add->setEnabled(m_holdings.size() < kMaxHoldings);
}

void HoldingsPage::openEditor(std::optional<std::size_t> index)
{
    if (m_editor || (index && *index >= m_holdings.size())
        || (!index && m_holdings.size() >= kMaxHoldings))
        return;
    auto *editor = new HoldingEditor(index ? &m_holdings[*index] : nullptr, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    connect(editor, &QDialog::finished, this, [this, editor, index](int result) {
        // The dialog is deleted later; from now on the page has no editor open.
        m_editor.clear();
        if (result == QDialog::Accepted && editor->holding())
            editorFinished(*editor, index);
    });
    editor->open();
}

void HoldingsPage::editorFinished(const HoldingEditor &editor, std::optional<std::size_t> index)
{
    StoredHolding stored = storedHoldingFor(*editor.holding());
    // Under the name of the entry it replaces, so that a holding an unreadable repetition of its
    // name follows keeps that name.
    std::size_t at = m_holdings.size();
    if (index) {
        stored.name = m_holdings[*index].name;
        m_holdings[at = *index] = stored;
    } else {
        m_holdings.push_back(stored);
    }
    storeHoldings();
    fillList(int(at));
}

void HoldingsPage::removeSelected()
{
    const int row = selectedRow();
    if (row < 0 || std::size_t(row) >= m_holdings.size())
        return;
    m_holdings.erase(m_holdings.begin() + row);
    storeHoldings();
    fillList(std::min(row, int(m_holdings.size()) - 1));
}

void HoldingsPage::settingsChanged(const QList<Setting> &what)
{
    if (what.contains(Setting::HoldingsShown)) {
        const QSignalBlocker quiet(m_showTotal);
        m_showTotal->setChecked(m_settings.isHoldingsShown());
    }
}

} // namespace zelora
