#include "bench/simdjson_pass.h"

#include "quote/display_rules.h"
#include "quote/status_texts.h"

#include <simdjson.h>

#include <algorithm>
#include <string>

namespace zelora {

namespace {

// Reads the records On-Demand, member by member, and picks them as the RapidJSON pass does; false
// where the reader fails. The board is written only once the whole array has been read.
bool simdjsonRecords(simdjson::ondemand::document &document, QuoteBoard &board,
                     const QuoteFormats &formats)
{
    simdjson::ondemand::array records;
    if (document.get_array().get(records))
        return false;
    const RowSymbols &rows = board.rowSymbols();
    QuoteSelection selection;
    for (auto element : records) {
        simdjson::ondemand::object record;
        if (const auto error = element.get_object().get(record)) {
            if (error == simdjson::INCORRECT_TYPE)
                continue;
            return false;
        }
        std::string_view texts[4];
        for (auto field : record) {
            const simdjson::ondemand::raw_json_string key = field.key();
            const int wanted = key == "sembolkisa" ? 0
                : key == "alis"                    ? 1
                : key == "satis"                   ? 2
                : key == "yuzdedegisim"            ? 3
                                                   : -1;
            // Members not asked for are skipped by the reader without being read; a value that
            // is no string gives "", as in the RapidJSON pass.
            if (wanted < 0)
                continue;
            std::string_view text;
            if (const auto error = field.value().get_string().get(text)) {
                if (error != simdjson::INCORRECT_TYPE)
                    return false;
                text = {};
            }
            texts[wanted] = text;
        }
        const auto row = std::find(rows.begin(), rows.end(), texts[0]);
        if (row == rows.end())
            continue;
        QuoteRecord picked {readNumber(texts[1], formats.parse),
                            readNumber(texts[2], formats.parse), 0, std::string(texts[3])};
        picked.change = readNumber(picked.changeText, formats.parse);
        selection[static_cast<std::size_t>(row - rows.begin())] = std::move(picked);
    }
    for (int row = 0; row < kRowCount; ++row) {
        if (const auto &record = selection[static_cast<std::size_t>(row)])
            applyQuoteRecord(board, row, *record, formats.display);
    }
    return true;
}

} // namespace

// The same pass with simdjson's On-Demand reader on the cut array, in place: the page goes on
// after the array, so the reader's padding lies within the body. The parser is kept from pass to
// pass, as a program using it would; its buffers are not counted in the peak. This file is built
// for the processor it runs on, since the On-Demand reader picks its instructions when compiled.
PageOutcome simdjsonOnDemandPass(std::string_view body, QuoteBoard &board,
                                 const QuoteFormats &formats, std::string_view timeText)
{
    static simdjson::ondemand::parser parser;
    std::string status(kStatusPageUnreadable);
    PageOutcome outcome = PageOutcome::Unreadable;
    if (const auto cut = cutQuoteArray(body)) {
        // Up to the closing ']': the reader takes the ';' after it for trailing content.
        const std::string_view array = cut->substr(0, cut->rfind(']') + 1);
        const auto readable = static_cast<std::size_t>(body.data() + body.size() - array.data());
        simdjson::ondemand::document document;
        if (!parser.iterate(simdjson::padded_string_view(array.data(), array.size(), readable))
                 .get(document)
            && simdjsonRecords(document, board, formats)) {
            status = updatedStatus(timeText);
            outcome = PageOutcome::Updated;
        }
    }
    board.slot(BoardSlot::StatusText).text = status;
    return outcome;
}

} // namespace zelora
