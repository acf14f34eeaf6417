/*
 * Sends a request body to the reader of its source format and returns that reader's answer.
 * QuotePage, and any format outside the switch, gets a default answer: outcome Unreadable, no
 * records, and only readAt set.
 */
#include "sources/source_readers.h"

#include "sources/altinkaynak_reader.h"
#include "sources/tcmb_reader.h"
#include "sources/truncgil_reader.h"

namespace zelora {

SourceAnswer readSourceAnswer(SourceFormat format, const QByteArray &body, const QDateTime &readAt)
{
    switch (format) {
    case SourceFormat::AltinkaynakGold:
        return readAltinkaynak(body, AltinkaynakBoard::Gold, readAt);
    case SourceFormat::AltinkaynakCurrency:
        return readAltinkaynak(body, AltinkaynakBoard::Currency, readAt);
    case SourceFormat::TruncgilToday:
        return readTruncgil(body, readAt);
    case SourceFormat::TcmbBulletin:
        return readTcmbBulletin(body, readAt);
    case SourceFormat::QuotePage:
        break;
    }
    // Default-constructed, so outcome is Unreadable and sourceName is empty.
    SourceAnswer unread;
    unread.readAt = readAt;
    return unread;
}

} // namespace zelora
