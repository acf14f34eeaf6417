// The "Satırlar" page: the instrument each of the board's three rows shows, chosen from lists.
#pragma once

#include "quote/quote_board.h"

#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QComboBox;

namespace zelora {

class TZeloraForm;

class RowsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RowsPage(QWidget *parent = nullptr);

    // Each list offers `offered` (the instruments of the last page read) and the current choices,
    // by their names; the current choice of each row is selected.
    void setChoices(const std::vector<std::string> &offered, const RowSymbols &current);
    RowSymbols rows() const;
    QComboBox *rowList(int row) const { return m_lists[size_t(row)]; }

signals:
    // When the user picks another instrument for a row; not when setChoices fills the lists.
    void rowsChosen(const RowSymbols &rows);

private:
    std::array<QComboBox *, kRowCount> m_lists = {};
};

// Fills the page from the window's board and last page, and shows and saves every choice at once.
void bindRowsPage(RowsPage &page, TZeloraForm &form);

} // namespace zelora
