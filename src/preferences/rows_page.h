// The "Satırlar" page: the instrument each of the board's three rows shows, chosen from lists.
#pragma once

#include "quote/quote_board.h"
#include "sources/offered_instruments.h"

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

    // Each list offers `offered` (what the provider's last answer carries, bounded and ordered by
    // offeredInstruments) by their names, and the rows' current choices that it does not.
    void setOffered(const std::vector<OfferedInstrument> &offered);
    RowSymbols rows() const;
    QComboBox *rowList(int row) const { return m_lists[size_t(row)]; }

private:
    void fillLists();
    void settingsChanged(const QList<Setting> &what);

    SettingsModel &m_settings;
    std::vector<OfferedInstrument> m_offered;
    std::array<QComboBox *, kRowCount> m_lists = {};
};

} // namespace zelora
