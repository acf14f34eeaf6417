/*
 * Keeps the form's "HoldingsText" in step with the board and the settings. Settings changes supply
 * the holdings, filtered by usableHoldings, and the show choice. setHoldings hands the holdings'
 * symbols to the board and revalues HoldingsTotal at the board's current holding prices; each
 * price read revalues the total again, and aging dims the text. Every path ends in showTotal,
 * which rewrites the text, hint, accessible texts and visibility from the total's display.
 */
#include "app/holdings_view.h"

#include "app/board_owner.h"
#include "app/board_view.h"
#include "scene/td2_text.h"
#include "settings/settings_model.h"

namespace zelora {

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

HoldingsView::HoldingsView(BoardOwner &board, const FormObjects &objects)
    : m_board(board)
    , m_text(*qobject_cast<TD2Text *>(objects.byName.value(QStringLiteral("HoldingsText"))))
{
    connect(&m_board, &BoardOwner::pricesRead, this, &HoldingsView::pricesRead);
    connect(&m_board, &BoardOwner::pricesAgeChanged, this, &HoldingsView::pricesAged);
    showTotal();
}

void HoldingsView::follow(SettingsModel &settings)
{
    m_settings = &settings;
    connect(&settings, &SettingsModel::changed, this, &HoldingsView::settingsChanged);
    // Passing both settings applies their current values at once, as if both had just changed.
    settingsChanged({Setting::Holdings, Setting::HoldingsShown});
}

void HoldingsView::settingsChanged(const QList<Setting> &what)
{
    // m_settings is set before the connection, so this never runs with it null.
    if (what.contains(Setting::HoldingsShown))
        setShown(m_settings->isHoldingsShown());
    if (what.contains(Setting::Holdings))
        setHoldings(usableHoldings(m_settings->holdings()));
}

void HoldingsView::setHoldings(std::vector<Holding> holdings)
{
    m_board.setHoldingSymbols(holdingSymbols(holdings));
    m_total.setHoldings(std::move(holdings), m_board.holdingPrices());
    showTotal();
}

void HoldingsView::setShown(bool isShown)
{
    m_isShown = isShown;
    showTotal();
}

void HoldingsView::pricesRead()
{
    m_total.pricesRead(m_board.holdingPrices());
    showTotal();
}

void HoldingsView::pricesAged(bool old)
{
    m_isOld = old;
    m_text.setOpacity(old ? kOldPriceOpacity : 1.0);
    showTotal();
}

// Named by the total alone and described by its hint, as the status line is, but not a second
// status bar: a screen reader hears "Varlık: 67.033 TL", then each holding.
void HoldingsView::showTotal()
{
    const HoldingsDisplay &display = m_total.display();
    const QString hint = fromUtf8(display.hint);
    m_text.setText(fromUtf8(display.text));
    m_text.setHint(hint);
    // The accessible name is read back from the text object after setText.
    m_text.setAccessibleName(m_text.text());
    m_text.setAccessibleDescription(m_isOld ? QStringLiteral("eski fiyat\n") + hint : hint);
    // Empty display text hides the total and drops it from the focus order, whatever the user
    // chose.
    const bool visible = m_isShown && !display.text.empty();
    m_text.setVisible(visible);
    m_text.setFocusable(visible);
}

} // namespace zelora
