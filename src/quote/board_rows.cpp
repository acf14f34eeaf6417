#include "quote/board_rows.h"

#include "quote/json_document.h"
#include "quote/member_text.h"
#include "quote/page_reader.h"

#include <algorithm>

namespace zelora {

namespace {

bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// C0 controls and DEL, and the C1 controls U+0080 to U+009F (UTF-8: C2 80 to C2 9F).
bool hasControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += isContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

} // namespace

bool isUsableRowSymbol(std::string_view symbol)
{
    return !symbol.empty() && characterCount(symbol) <= kMaxRowSymbolCharacters
        && !hasControlCharacter(symbol);
}

RowSymbols rowSymbolsFrom(const std::array<std::optional<std::string>, kRowCount> &stored)
{
    RowSymbols rows = defaultRowSymbols();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (stored[row] && isUsableRowSymbol(*stored[row]))
            rows[row] = *stored[row];
    }
    return rows;
}

std::vector<std::string> offeredSymbols(std::string_view body)
{
    std::vector<std::string> symbols;
    const auto arrayText = cutQuoteArray(body);
    const auto document = arrayText ? readJsonDocument(*arrayText) : std::nullopt;
    if (!document || document->root().kind() != JsonKind::Array)
        return symbols;
    for (const JsonValue element : document->root()) {
        if (element.kind() != JsonKind::Object)
            continue;
        std::string symbol = memberText(element, "sembolkisa");
        if (isUsableRowSymbol(symbol)
            && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
            symbols.push_back(std::move(symbol));
    }
    return symbols;
}

void applyRowChoice(ShownBoard &shown, const RowSymbols &rows, const QuoteFormats &formats)
{
    shown.board.setRowSymbols(rows);
    if (!shown.lastPage.empty())
        applyQuoteRows(shown.lastPage, shown.board, formats);
}

} // namespace zelora
