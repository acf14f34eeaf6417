// The instruments the demo feed quotes: symbols, Turkish names and made-up starting prices.
#pragma once

#include <QString>
#include <vector>

namespace zelora {

enum class DemoValueStyle {
    Text, // prices written as JSON strings, as the quote site does for its main rows
    Number // prices written as JSON numbers
};

struct DemoInstrument
{
    QString symbol; // long form, e.g. "EUR/TRY"
    QString shortSymbol; // what the widget matches, e.g. "EURTRY"
    QString description; // Turkish name
    QString category; // table of the page the row is listed in
    double startPrice = 0; // previous close; invented, NOT a real quote
    double spread = 0; // sell minus buy, relative to the price
    int decimals = 4;
    DemoValueStyle style = DemoValueStyle::Text;
};

// About 150 instruments: gold and silver, currencies against the lira, cross rates and a few
// indices and commodities. Every symbol a row of the widget can show is among them, under the
// name the widget gives it ("GLDGR" Altın, "TAMALTIN" Tam Altın, "XAGGR" Gümüş, ...).
const std::vector<DemoInstrument> &demoInstrumentCatalog();

} // namespace zelora
