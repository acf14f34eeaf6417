/*
 * A page that lists the stored holdings and edits them through one HoldingEditor at a time. It
 * keeps a working copy in m_holdings, writes it to the settings model after each add, edit or
 * remove, and reads it back at once. Readable entries show as holding sentences, and unreadable
 * ones as their refusal reason followed by their raw attributes. The show-total box writes the
 * model directly, and the box is set again quietly whenever the model reports that setting
 * changed.
 */
#include "preferences/holdings_page.h"

#include "preferences/entry_list.h"
#include "settings/numbered_entries.h"
#include "settings/settings_model.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

QString unreadableHoldingSentence(const StoredHolding &stored)
{
    const QString attributes = attributesText(stored.attributes);
    // An entry with no attributes shows a fixed word in place of empty text.
    return u"Okunamayan varlık ("_s + storedHoldingRefusalText(stored.refusal) + u"): "_s
        + (attributes.isEmpty() ? u"boş"_s : attributes);
}

HoldingsPage::HoldingsPage(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(u"HoldingsPage"_s);
    auto *layout = new QVBoxLayout(this);
    m_entries = new EntryList(*this, *layout,
                              {u"&Varlıklar"_s, u"HoldingList"_s, u"AddHoldingButton"_s,
                               u"EditHoldingButton"_s, u"RemoveHoldingButton"_s});
    m_showTotal = new QCheckBox(u"&Toplamı widget'ta göster"_s, this);
    m_showTotal->setObjectName(u"ShowHoldingsTotalBox"_s);
    m_showTotal->setChecked(m_settings.isHoldingsShown());
    layout->addWidget(m_showTotal);
    connect(m_entries, &EntryList::addRequested, this, [this] { openEditor(std::nullopt); });
    connect(m_entries, &EntryList::editRequested, this, &HoldingsPage::openEditor);
    connect(m_entries, &EntryList::removeRequested, this, &HoldingsPage::remove);
    connect(m_showTotal, &QCheckBox::toggled, &m_settings, &SettingsModel::setHoldingsShown);
    connect(&m_settings, &SettingsModel::changed, this, &HoldingsPage::settingsChanged);
    m_holdings = m_settings.holdings();
    // -1 leaves no entry selected.
    fillList(-1);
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
    QStringList sentences;
    for (const StoredHolding &stored : m_holdings)
        sentences << (stored.holding ? QString::fromStdString(holdingSentence(*stored.holding))
                                     : unreadableHoldingSentence(stored));
    // The last argument says whether another entry still fits under kMaxHoldings.
    m_entries->show(sentences, selected, m_holdings.size() < kMaxHoldings);
}

void HoldingsPage::openEditor(std::optional<std::size_t> index)
{
    // Nothing opens while an editor is already open, for an index past the end, or for an add once
    // the list is at kMaxHoldings.
    if (m_editor || (index && *index >= m_holdings.size())
        || (!index && m_holdings.size() >= kMaxHoldings))
        return;
    // The editor reads the stored entry only while it is built, so later changes to m_holdings do
    // not reach it.
    auto *editor = new HoldingEditor(index ? &m_holdings[*index] : nullptr, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    connect(editor, &QDialog::finished, this, [this, editor, index](int result) {
        // The dialog is deleted later; from now on the page has no editor open.
        m_editor.clear();
        // holding() is set only when trySave accepted, but the extra check keeps an empty optional
        // from being dereferenced.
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
        // An edit keeps its position. An add appends and selects the old size; with 3 entries, at
        // becomes 3, which is the new fourth entry.
        m_holdings[at = *index] = stored;
    } else {
        m_holdings.push_back(stored);
    }
    storeHoldings();
    fillList(int(at));
}

void HoldingsPage::remove(std::size_t index)
{
    if (index >= m_holdings.size())
        return;
    m_holdings.erase(m_holdings.begin() + std::ptrdiff_t(index));
    storeHoldings();
    // The entry now at the removed position is selected, or the last one. Removing index 2 of 3
    // leaves 2 entries and selects index 1. Removing the only entry gives -1, and nothing is
    // selected.
    fillList(std::min(int(index), int(m_holdings.size()) - 1));
}

void HoldingsPage::settingsChanged(const QList<Setting> &what)
{
    if (what.contains(Setting::HoldingsShown)) {
        // The blocker keeps setChecked from emitting toggled, which would write the same value
        // back to the model.
        const QSignalBlocker quiet(m_showTotal);
        m_showTotal->setChecked(m_settings.isHoldingsShown());
    }
}

} // namespace zelora
