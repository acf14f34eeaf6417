// Feeds arbitrary bytes to the reader of the dealer's gold and currency boards, and to the reading
// of Turkish-form numbers: no crash, no hang, and only the documented results.
#include "fuzz/source_answer_checks.h"
#include "sources/altinkaynak_reader.h"
#include "sources/source_numbers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zelora;
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    const QDateTime readAt = QDateTime::fromSecsSinceEpoch(1781870000, QTimeZone::utc());
    for (const AltinkaynakBoard board : {AltinkaynakBoard::Gold, AltinkaynakBoard::Currency}) {
        const SourceAnswer answer = readAltinkaynak(body, board, readAt);
        fuzz::checkAnswer(answer, kAltinkaynakName);
        for (const SourceRecord &record : answer.records) {
            // A price in dollars is never a lira price; "USD" alone is the dollar in lira.
            if (record.symbol.size() > 3 && record.symbol.ends_with("USD"))
                std::abort();
        }
    }
    const std::optional<double> number = readTurkishNumber(QString::fromUtf8(body));
    if (number && !std::isfinite(*number))
        std::abort();
    return 0;
}
