// The demo feed's quote page: an ordinary-looking HTML page whose script holds the quote array.
#pragma once

#include "tools/demo_price_model.h"

#include <QByteArray>
#include <QDateTime>
#include <vector>

namespace zelora {

// The whole page, UTF-8. One of its scripts assigns the quotes to "var $altinData = " as a strict
// JSON array, one object per quote, followed by "];". `now` gives the members "tarih" and "saat".
QByteArray renderDemoQuotePage(const std::vector<DemoQuote> &quotes, const QDateTime &now);

} // namespace zelora
