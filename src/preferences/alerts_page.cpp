#include "preferences/alerts_page.h"

#include "preferences/alert_editor.h"
#include "preferences/entry_list.h"
#include "quote/alert_texts.h"
#include "settings/numbered_entries.h"
#include "settings/settings_model.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

QString unreadableAlertSentence(const StoredAlert &alert)
{
    const QString attributes = attributesText(alert.attributes);
    return u"Okunamayan alarm ("_s + alertRefusalText(alert.refusal) + u"): "_s
        + (attributes.isEmpty() ? u"boş"_s : attributes);
}

AlertsPage::AlertsPage(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(u"AlertsPage"_s);
    m_entries = new EntryList(*this, *new QVBoxLayout(this),
                              {u"&Alarmlar"_s, u"AlertList"_s, u"AddAlertButton"_s,
                               u"EditAlertButton"_s, u"RemoveAlertButton"_s});
    connect(m_entries, &EntryList::addRequested, this, [this] { openEditor(std::nullopt); });
    connect(m_entries, &EntryList::editRequested, this, &AlertsPage::openEditor);
    connect(m_entries, &EntryList::removeRequested, this, &AlertsPage::remove);
    m_alerts = m_settings.alerts();
    fillList(-1);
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
    QStringList sentences;
    for (const StoredAlert &alert : m_alerts)
        sentences << (alert.rule ? QString::fromStdString(alertSentence(*alert.rule))
                                 : unreadableAlertSentence(alert));
    m_entries->show(sentences, selected, m_alerts.size() < kMaxAlertRules);
}

void AlertsPage::openEditor(std::optional<std::size_t> index)
{
    if (m_editor || (index && *index >= m_alerts.size())
        || (!index && m_alerts.size() >= kMaxAlertRules))
        return;
    auto *editor = new AlertEditor(index ? &m_alerts[*index] : nullptr, m_offered, this);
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

void AlertsPage::remove(std::size_t index)
{
    if (index >= m_alerts.size())
        return;
    m_alerts.erase(m_alerts.begin() + std::ptrdiff_t(index));
    storeAlerts();
    fillList(std::min(int(index), int(m_alerts.size()) - 1));
}

} // namespace zelora
