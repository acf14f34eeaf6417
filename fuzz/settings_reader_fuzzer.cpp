// Fuzzes the settings file reader: any bytes are read or refused cleanly, and whatever is read
// survives a write and a second read unchanged.
#include "settings/config_integer.h"
#include "settings/config_reader.h"
#include "settings/config_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using zelora::ConfigReadResult;
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const ConfigReadResult read = zelora::readConfig(bytes, u"config");
    if (read.status != ConfigReadResult::Status::Ok) {
        if (!read.document.elements().isEmpty())
            std::abort();
        return 0;
    }
    for (const zelora::ConfigElement &element : read.document.elements()) {
        for (const zelora::ConfigAttribute &attribute : element.attributes)
            (void)zelora::parseConfigInteger(attribute.value);
    }
    const QByteArray written = zelora::writeConfig(u"config", read.document);
    const ConfigReadResult again = zelora::readConfig(written, u"config");
    if (again.status != ConfigReadResult::Status::Ok || !(again.document == read.document))
        std::abort();
    if (zelora::writeConfig(u"config", again.document) != written)
        std::abort();
    return 0;
}
