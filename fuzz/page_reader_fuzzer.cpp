// Feeds arbitrary bytes to the page reader and to the lenient JSON reader on its own: the outcome
// agrees with the status line, an unreadable page changes nothing but the status line, and the
// compact text of what was read reads back to the same text.
#include "quote/board_update.h"
#include "quote/json_document.h"
#include "quote/member_text.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
    if (outcome == PageOutcome::Unreadable) {
        QuoteBoard fresh;
        fresh.slot(BoardSlot::StatusText).text = kStatusPageUnreadable;
        if (!(board == fresh))
            std::abort();
    }

    // The same bytes as a page body after the marker, and as JSON text on their own.
    std::string page(kQuoteArrayMarker);
    page.append(bytes);
    QuoteBoard other;
    ProcessQuotePage(page, other, formats, "12:34");

    if (const auto document = readJsonDocument(bytes)) {
        const std::string compact = compactJson(document->root());
        if (compact.empty())
            std::abort();
        // Numbers beyond the double range are written INF or -INF, as the member text rules say;
        // that text reads back as a word, so only texts without them must read back the same.
        const bool nonFinite
            = compact.find("INF") != std::string::npos || compact.find("NAN") != std::string::npos;
        const auto again = readJsonDocument(compact);
        if (!nonFinite && (!again || compactJson(again->root()) != compact))
            std::abort();
        for (JsonValue member : document->root())
            (void)valueText(member);
    }
    return 0;
}
