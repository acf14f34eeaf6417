// Feeds arbitrary bytes to the reader of the central bank's bulletin: no crash, no hang, and only
// the documented results; a read bulletin has its date.
#include "fuzz/source_answer_checks.h"
#include "sources/tcmb_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zelora;
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    const QDateTime readAt = QDateTime::fromSecsSinceEpoch(1781870000, QTimeZone::utc());
    const SourceAnswer answer = readTcmbBulletin(body, readAt);
    fuzz::checkAnswer(answer, kTcmbName);
    if ((answer.outcome == SourceOutcome::Read) != answer.bulletinDate.isValid())
        std::abort();
    for (const SourceRecord &record : answer.records) {
        if (record.symbol.size() != 6 || !record.symbol.ends_with("TRY"))
            std::abort();
    }
    return 0;
}
