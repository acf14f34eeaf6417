/*
 * A page with one list per widget row, kRowCount of them, each choosing a symbol. A choice in any
 * list writes all rows to the model together. fillLists fills the lists from the offered
 * instruments plus any chosen symbol the offer lacks, so the stored choice can always be shown. A
 * model change refills the lists only when a row setting changed and the lists disagree with the
 * model.
 */
#include "preferences/rows_page.h"

#include "preferences/spoken_controls.h"
#include "quote/instrument_names.h"
#include "settings/settings_model.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>

namespace zelora {

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

RowsPage::RowsPage(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("RowsPage"));
    auto *layout = new QFormLayout(this);
    for (int row = 0; row < kRowCount; ++row) {
        auto *list = new QComboBox(this);
        list->setObjectName(QStringLiteral("Row%1List").arg(row + 1));
        speakChoices(list);
        auto *label = new QLabel(QStringLiteral("&%1. satır").arg(row + 1), this);
        label->setBuddy(list);
        layout->addRow(label, list);
        // activated fires only for a choice made by the user, so filling the lists from code never
        // writes back. The whole row set is stored at once.
        connect(list, &QComboBox::activated, this, [this] { m_settings.setRows(rows()); });
        m_lists[size_t(row)] = list;
    }
    connect(&m_settings, &SettingsModel::changed, this, &RowsPage::settingsChanged);
    fillLists();
}

void RowsPage::setOffered(const std::vector<OfferedInstrument> &offered)
{
    m_offered = offered;
    fillLists();
}

void RowsPage::fillLists()
{
    const RowSymbols current = m_settings.rows();
    std::vector<OfferedInstrument> items = m_offered;
    // A chosen symbol missing from the last offer is appended under its instrument name. A symbol
    // chosen for two rows is appended once, because the second check finds the first one.
    for (const std::string &chosen : current) {
        if (std::none_of(items.begin(), items.end(),
                         [&chosen](const OfferedInstrument &o) { return o.symbol == chosen; }))
            items.push_back({chosen, instrumentName(chosen)});
    }
    for (int row = 0; row < kRowCount; ++row) {
        QComboBox *list = m_lists[size_t(row)];
        // The blocker keeps clear and addItem from emitting the list's signals while it is
        // rebuilt.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const OfferedInstrument &item : items)
            list->addItem(fromUtf8(item.name), fromUtf8(item.symbol));
        // Every chosen symbol is among the items, so findData finds it unless the lists hold no
        // item with that data.
        list->setCurrentIndex(list->findData(fromUtf8(current[size_t(row)])));
    }
}

// A row chosen elsewhere, or one the lists do not hold yet.
void RowsPage::settingsChanged(const QList<Setting> &what)
{
    const bool rowsChanged = what.contains(Setting::Row1) || what.contains(Setting::Row2)
        || what.contains(Setting::Row3);
    // Comparing first skips a refill after this page's own write, where the lists already match
    // the model.
    if (rowsChanged && rows() != m_settings.rows())
        fillLists();
}

RowSymbols RowsPage::rows() const
{
    RowSymbols rows;
    // A list with no current item gives an empty symbol.
    for (int row = 0; row < kRowCount; ++row)
        rows[size_t(row)] = m_lists[size_t(row)]->currentData().toString().toStdString();
    return rows;
}

} // namespace zelora
