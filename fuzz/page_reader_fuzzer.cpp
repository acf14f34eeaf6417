// Feeds arbitrary bytes to the page reader and to the lenient JSON reader on its own.
#include "quote/json_document.h"
#include "quote/member_text.h"
#include "quote/page_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zelora;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    static const QuoteFormats formats {makeDisplayFormat({}), makeParseFormat({})};
    QuoteBoard board;
    const PageOutcome outcome = ProcessQuotePage(bytes, board, formats, "12:34");
    const std::string &status = board.slot(BoardSlot::StatusText).text;
    if ((outcome == PageOutcome::Updated) != (status == "Son Güncelleme 12:34"))
        std::abort();

    // The same bytes as a page body after the marker, and as JSON text on their own.
    std::string page(kQuoteArrayMarker);
    page.append(bytes);
    QuoteBoard other;
    ProcessQuotePage(page, other, formats, "12:34");

    if (const auto document = readJsonDocument(bytes)) {
        if (compactJson(document->root()).empty())
            std::abort();
        for (JsonValue member : document->root())
            (void)valueText(member);
    }
    return 0;
}
