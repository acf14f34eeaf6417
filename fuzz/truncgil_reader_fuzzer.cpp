// Feeds arbitrary bytes to the reader of today.json: no crash, no hang, and only the documented
// results.
#include "fuzz/source_answer_checks.h"
#include "sources/truncgil_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zelora;
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    const QDateTime readAt = QDateTime::fromSecsSinceEpoch(1781870000, QTimeZone::utc());
    fuzz::checkAnswer(readTruncgil(body, readAt), kTruncgilName);
    return 0;
}
