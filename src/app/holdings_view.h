// The holdings' total on the board window: a text of its own at the left of the status line,
// valued from the board's page at each read, dimmed with old prices, and shown only while there
// are holdings and the user wants it seen.
#pragma once

#include "app/zelora_form_scene.h"
#include "quote/holdings_total.h"

#include <QList>
#include <QObject>
#include <vector>

namespace zelora {

class BoardOwner;
class SettingsModel;
enum class Setting;

class HoldingsView final : public QObject
{
    Q_OBJECT
public:
    // Writes the objects' "HoldingsText", which nothing else writes.
    HoldingsView(BoardOwner &board, const FormObjects &objects);

    // Takes the holdings and the choice to show them from the settings, now and at each change.
    void follow(SettingsModel &settings);

    // Valued at once from the last page read; the board picks their symbols from the next read on.
    void setHoldings(std::vector<Holding> holdings);
    const std::vector<Holding> &holdings() const { return m_total.holdings(); }
    // The user's choice (holdings/show); without holdings nothing shows either way.
    void setShown(bool isShown);

    const HoldingsDisplay &display() const { return m_total.display(); }

private:
    void settingsChanged(const QList<Setting> &what);
    void pricesRead();
    void pricesAged(bool old);
    void showTotal();

    BoardOwner &m_board;
    TD2Text &m_text;
    SettingsModel *m_settings = nullptr;
    HoldingsTotal m_total;
    bool m_isShown = true;
    bool m_isOld = false; // valued at prices the board shows as old
};

} // namespace zelora
