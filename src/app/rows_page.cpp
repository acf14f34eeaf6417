/*
 * Builds a form with one combo box per board row and keeps it in step with the main form.
 * setChoices fills every list with instrument names, each item carrying its symbol as data. rows()
 * reads those symbols back, and each user pick emits rowsChosen with all rows; bindRowsPage
 * forwards that to the form's chooseRows.
 */
#include "app/rows_page.h"

#include "app/zelora_form.h"
#include "preferences/spoken_controls.h"
#include "quote/board_rows.h"
#include "quote/instrument_names.h"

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

RowsPage::RowsPage(QWidget *parent)
    : QWidget(parent)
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
        // activated is emitted only for user interaction, so the programmatic refills in
        // setChoices never save a choice.
        connect(list, &QComboBox::activated, this, [this] { emit rowsChosen(rows()); });
        m_lists[size_t(row)] = list;
    }
}

void RowsPage::setChoices(const std::vector<std::string> &offered, const RowSymbols &current)
{
    std::vector<std::string> symbols = offered;
    // A current choice missing from the offer is appended, so a row still shows an instrument the
    // last page lacked; a choice already offered is not added twice.
    for (const std::string &chosen : current) {
        if (std::find(symbols.begin(), symbols.end(), chosen) == symbols.end())
            symbols.push_back(chosen);
    }
    for (int row = 0; row < kRowCount; ++row) {
        QComboBox *list = m_lists[size_t(row)];
        const QSignalBlocker quiet(list);
        list->clear();
        for (const std::string &symbol : symbols)
            list->addItem(fromUtf8(instrumentName(symbol)), fromUtf8(symbol));
        list->setCurrentIndex(list->findData(fromUtf8(current[size_t(row)])));
    }
}

RowSymbols RowsPage::rows() const
{
    RowSymbols rows;
    for (int row = 0; row < kRowCount; ++row)
        rows[size_t(row)] = m_lists[size_t(row)]->currentData().toString().toStdString();
    return rows;
}

void bindRowsPage(RowsPage &page, TZeloraForm &form)
{
    page.setChoices(offeredSymbols(form.refreshCycle().lastPage()), form.board().rowSymbols());
    QObject::connect(&page, &RowsPage::rowsChosen, &form,
                     [&form](const RowSymbols &rows) { form.chooseRows(rows); });
}

} // namespace zelora
