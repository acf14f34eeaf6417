// The board after a read of a public provider: each row from its record, a price the source does
// not give as "—", a row the provider does not carry said so, and the status line with the
// prices' own time.
#pragma once

#include "quote/board_update.h"
#include "quote/record_pick.h"
#include "sources/providers.h"
#include "sources/source_record.h"

#include <QTimeZone>

namespace zelora {

// Writes the three rows from `answer`, the status line left alone.
void applySourceRows(QuoteBoard &board, ProviderId id, const SourceAnswer &answer,
                     const NumberFormat &displayFormat);

// A read answer: the rows, "Son Güncelleme HH:MM" from the prices' own time (TCMB: "TCMB
// DD.MM.YYYY"), and the hint naming the source and both times; `further` gets the records of its
// symbols, a price not given unread. An unreadable answer: "Hata Oluştu ", the prices kept, the
// hint naming the source. `readTime` is the moment read as the failure hints write it. True when
// new prices were read.
bool applySourceAnswer(ShownBoard &shown, ProviderId id, const SourceAnswer &answer,
                       const QTimeZone &userZone, const NumberFormat &displayFormat,
                       std::string_view readTime, FurtherPicks *further = nullptr);

} // namespace zelora
