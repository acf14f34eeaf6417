#include "quote/record_pick.h"

#include <algorithm>
#include <string>

namespace zelora {

void pickRecord(QuoteSelection &selection, const RowSymbols &rows, const NumberFormat &parseFormat,
                const RecordTexts &texts)
{
    const auto firstRow = std::find(rows.begin(), rows.end(), texts.symbol);
    if (firstRow == rows.end())
        return;
    QuoteRecord picked;
    const auto buy = readNumberIfAny(texts.buy, parseFormat);
    const auto sell = readNumberIfAny(texts.sell, parseFormat);
    picked.buy = buy.value_or(0);
    picked.sell = sell.value_or(0);
    picked.buyRead = buy.has_value();
    picked.sellRead = sell.has_value();
    picked.changeText = std::string(texts.change);
    picked.change = readNumber(picked.changeText, parseFormat);
    for (auto row = firstRow; row != rows.end(); ++row) {
        if (*row == texts.symbol)
            selection[static_cast<std::size_t>(row - rows.begin())] = picked;
    }
}

} // namespace zelora
