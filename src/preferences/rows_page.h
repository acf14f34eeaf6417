// The "Satırlar" page: the instrument each of the board's three rows shows, chosen from lists.
#pragma once

#include "quote/quote_board.h"

#include <QList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QComboBox;

namespace zelora {

class SettingsModel;
enum class Setting;

class RowsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RowsPage(SettingsModel &settings, QWidget *parent = nullptr);

    // Each list offers `offered` (the instruments of the last page read, bounded and sorted by
    // offeredSymbols) and the rows' current choices, by their names.
    void setOffered(const std::vector<std::string> &offered);
    RowSymbols rows() const;
    QComboBox *rowList(int row) const { return m_lists[size_t(row)]; }

private:
    void fillLists();
    void settingsChanged(const QList<Setting> &what);

    SettingsModel &m_settings;
    std::vector<std::string> m_offered;
    std::array<QComboBox *, kRowCount> m_lists = {};
};

} // namespace zelora
