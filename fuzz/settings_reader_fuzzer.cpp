// Fuzzes the settings file reader: any bytes are read or refused cleanly, whatever is read
// survives a write and a second read unchanged, and every text the settings model would store
// (a row's symbol, a quote source) reads back from the file it writes. The alert rules it holds read back as the same
// rules once stored the way the settings window stores them.
#include "quote/board_rows.h"
#include "settings/alert_rules_setting.h"
#include "settings/setting_values.h"
#include "settings/config_integer.h"
#include "settings/config_reader.h"
#include "settings/config_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A usable rule has a positive finite price, and the attributes written for it read back as it.
void checkAlertRules(const zelora::ConfigDocument &document)
{
    for (const zelora::StoredAlert &alert : zelora::readStoredAlerts(document)) {
        if (!alert.rule)
            continue;
        if (!std::isfinite(alert.rule->price) || alert.rule->price <= 0)
            std::abort();
        zelora::ConfigDocument stored;
        stored.setChildren(
            u"alerts", {{QStringLiteral("a1"), zelora::storedAlertFor(*alert.rule).attributes}});
        const auto again = zelora::readStoredAlerts(stored);
        if (again.size() != 1 || again.front().rule != alert.rule)
            std::abort();
    }
}

// What the settings model would store for a text: as a row's symbol when it is a usable one, as
// the quote source when the check takes it. Whatever it stores must come back from the file.
void checkStoredTexts(const QString &text)
{
    zelora::ConfigDocument stored;
    if (zelora::isUsableRowSymbol(text.toStdString()))
        stored.setValue(u"board/row1", text);
    if (const auto source = zelora::readQuoteSource(text).value)
        stored.setValue(u"source/quote", *source);
    const auto again = zelora::readConfig(zelora::writeConfig(u"config", stored), u"config");
    if (again.status != zelora::ConfigReadResult::Status::Ok || !(again.document == stored))
        std::abort();
}

} // namespace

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
    checkAlertRules(read.document);
    // The input's bytes as one text too, invalid UTF-8 and all, as a page's symbol may be.
    checkStoredTexts(QString::fromUtf8(bytes.left(64)));
    for (const zelora::ConfigElement &element : read.document.elements()) {
        for (const zelora::ConfigAttribute &attribute : element.attributes)
            checkStoredTexts(attribute.value);
    }
    const QByteArray written = zelora::writeConfig(u"config", read.document);
    const ConfigReadResult again = zelora::readConfig(written, u"config");
    if (again.status != ConfigReadResult::Status::Ok || !(again.document == read.document))
        std::abort();
    if (zelora::writeConfig(u"config", again.document) != written)
        std::abort();
    return 0;
}
