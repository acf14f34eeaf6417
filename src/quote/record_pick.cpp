/*
 * Decides whether a record's symbol belongs to a board row or to the further picks, builds one
 * QuoteRecord from the member texts, and copies it into each matching row and into `further`'s
 * records. isPicked is the cheap test callers run before gathering texts. A later record of the
 * same symbol overwrites an earlier one in both places.
 */
#include "quote/record_pick.h"

#include <algorithm>
#include <string>

namespace zelora {

namespace {

bool isFurther(std::string_view symbol, const FurtherPicks *further)
{
    // A null `further` picks nothing, and an empty symbol is never a further pick even if the list
    // holds one.
    return further && !symbol.empty()
        && std::find(further->symbols.begin(), further->symbols.end(), symbol)
        != further->symbols.end();
}

} // namespace

bool isPicked(std::string_view symbol, const RowSymbols &rows, const FurtherPicks *further)
{
    return std::find(rows.begin(), rows.end(), symbol) != rows.end() || isFurther(symbol, further);
}

void pickRecord(QuoteSelection &selection, const RowSymbols &rows, const NumberFormat &parseFormat,
                const RecordTexts &texts, FurtherPicks *further)
{
    // Rows before the first match cannot hold the symbol, so the copy loop below starts here
    // instead of at the first row.
    const auto firstRow = std::find(rows.begin(), rows.end(), texts.symbol);
    const bool isFurtherWanted = isFurther(texts.symbol, further);
    if (firstRow == rows.end() && !isFurtherWanted)
        return;
    QuoteRecord picked;
    const auto buy = readNumberIfAny(texts.buy, parseFormat);
    const auto sell = readNumberIfAny(texts.sell, parseFormat);
    // A member that gives no number stores 0; buyRead and sellRead tell that 0 apart from a price
    // that really read as zero.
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
    // The record is moved only after every row has taken its copy, so the rows never see a
    // moved-from value.
    if (isFurtherWanted)
        further->records.insert_or_assign(std::string(texts.symbol), std::move(picked));
}

} // namespace zelora
