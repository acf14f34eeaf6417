/*
 * Builds the Turkish status texts and hint lines for public providers. Every time is converted
 * into the user's zone before formatting. sourceStatusHint joins the source line, the optional
 * prices-time line and the read-moment line, one per line.
 */
#include "sources/source_texts.h"

#include "quote/status_texts.h"

#include <algorithm>

namespace zelora {
namespace {

std::string text(const QDateTime &moment, const QTimeZone &zone, QStringView format)
{
    // The moment is converted to the zone first, so HH:mm shows the user's local clock rather than
    // UTC.
    return moment.toTimeZone(zone).toString(format.toString()).toStdString();
}

} // namespace

std::string_view changeBasisHint(ChangeBasis basis)
{
    // Only the two derived bases produce a hint; None and Source give an empty view, and the board
    // then adds no line.
    switch (basis) {
    case ChangeBasis::PreviousBulletin:
        return kHintAgainstPreviousBulletin;
    case ChangeBasis::PreviousPrice:
        return kHintAgainstPreviousPrice;
    case ChangeBasis::None:
    case ChangeBasis::Source:
        break;
    }
    return {};
}

QDateTime newestOwnTime(const SourceAnswer &answer, std::span<const std::string> shownSymbols)
{
    QDateTime newest;
    for (const std::string &symbol : shownSymbols) {
        const SourceRecord *record = findRecord(answer, symbol);
        // Records missing from the answer, and records without a time, are skipped. With own times
        // of 16:05 and 16:10, the result is 16:10.
        if (record && record->ownTime.isValid() && (!newest.isValid() || record->ownTime > newest))
            newest = record->ownTime;
    }
    return newest;
}

std::string liveStatus(const QDateTime &ownTime, const QTimeZone &userZone)
{
    return "Son Güncelleme " + text(ownTime, userZone, u"HH:mm");
}

std::string bulletinStatus(QDate bulletinDate)
{
    return std::string(kStatusBulletinPrefix) + bulletinDate.toString(u"dd.MM.yyyy").toStdString();
}

std::string sourceHintLine(ProviderId id)
{
    return "Kaynak: " + std::string(provider(id).shortName);
}

std::string pricesTimeHintLine(const QDateTime &ownTime, const QTimeZone &userZone)
{
    return "Fiyatların zamanı: " + text(ownTime, userZone, u"dd.MM.yyyy HH:mm");
}

std::string readAtHintLine(const QDateTime &readAt, const QTimeZone &userZone)
{
    return "Okunduğu an: " + text(readAt, userZone, u"HH:mm");
}

std::string sourceStatusHint(ProviderId id, const QDateTime &ownTime, const QDateTime &readAt,
                             const QTimeZone &userZone)
{
    std::string hint = sourceHintLine(id);
    // The prices-time line is left out when the source gave no time; the read-moment line is
    // always last.
    if (ownTime.isValid())
        hint += '\n' + pricesTimeHintLine(ownTime, userZone);
    return hint + '\n' + readAtHintLine(readAt, userZone);
}

std::string unreadableSourceHint(std::string_view sourceName)
{
    return "Kaynak okunamadı: " + std::string(sourceName);
}

std::string notCarriedHint(ProviderId id)
{
    return std::string(provider(id).shortName) + " bu fiyatı yayımlamıyor";
}

} // namespace zelora
