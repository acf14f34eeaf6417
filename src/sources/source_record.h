// What a reader of a public price source makes of one answer: records in the board's symbols,
// each price either read or not given, with the prices' own time.
#pragma once

#include "quote/quote_board.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

// What the board shows, and its hint says, for a price the source does not give.
inline constexpr std::string_view kPriceNotGivenText = "—";
inline constexpr std::string_view kHintPriceNotGiven = "Kaynak bu fiyatı vermiyor";

// Where a record's change comes from; the indicator's hint says so when the source gave none.
enum class ChangeBasis {
    None, // no change known yet
    Source, // the source's own daily change
    PreviousBulletin, // against the bulletin of the business day before
    PreviousPrice, // against the previous different price read
};

struct SourceRecord
{
    // The board's symbol ("USDTRY", "GLDGR"); for an instrument the widget does not know, the
    // source's own code, so a user can still choose it.
    std::string symbol;
    // The source's own name of an instrument the widget does not know; empty for a known one.
    std::string name;
    // Empty where the source gives no price: never 0.
    std::optional<double> buy;
    std::optional<double> sell;
    std::optional<double> change; // in percent
    std::string changeText; // the change as the indicator's hint writes it ("-0,62")
    ChangeBasis changeBasis = ChangeBasis::None;
    // The time the source gives its prices, in UTC; invalid when it gives none.
    QDateTime ownTime;
};

enum class SourceOutcome {
    Read,
    // Not the expected format: an HTML error page, a bot check, a changed layout.
    Unreadable,
};

struct SourceAnswer
{
    SourceOutcome outcome = SourceOutcome::Unreadable;
    std::string_view sourceName; // "Altınkaynak", for the hint of an unreadable answer
    std::vector<SourceRecord> records;
    QDate bulletinDate; // the bulletin's own date (TCMB); invalid for the live sources
    QDateTime readAt; // when the answer was read
};

// The record of `symbol`, or nothing.
const SourceRecord *findRecord(const SourceAnswer &answer, std::string_view symbol);

// The record as the board and the alerts take it: a price not given is not read, and its 0 is
// never shown or compared.
QuoteRecord toQuoteRecord(const SourceRecord &record);

} // namespace zelora
