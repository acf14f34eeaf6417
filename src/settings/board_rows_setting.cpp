/*
 * Maps the three board rows to the attributes row1 to row3 of the board element. Reading gathers
 * whichever are present and leaves the defaults to rowSymbolsFrom; storing writes only the rows
 * whose symbol changed.
 */
#include "settings/board_rows_setting.h"

#include "quote/board_rows.h"
#include "settings/settings_directory.h"

#include <QDir>
#include <array>

namespace zelora {

namespace {

// Index i holds the path of row i+1; the array's size ties it to kRowCount.
const std::array<QString, kRowCount> kRowPaths = {
    QStringLiteral("board/row1"),
    QStringLiteral("board/row2"),
    QStringLiteral("board/row3"),
};

} // namespace

RowSymbols readBoardRows(const XmlConfig &config)
{
    std::array<std::optional<std::string>, kRowCount> stored;
    for (std::size_t row = 0; row < stored.size(); ++row) {
        if (const auto value = config.document().value(kRowPaths[row]))
            stored[row] = value->toStdString();
    }
    return rowSymbolsFrom(stored);
}

void storeChangedBoardRows(XmlConfig &config, const RowSymbols &shown, const RowSymbols &chosen)
{
    for (std::size_t row = 0; row < chosen.size(); ++row) {
        if (chosen[row] != shown[row])
            config.setValue(kRowPaths[row], QString::fromStdString(chosen[row]));
    }
}

RowSymbols boardRowsIn(const QString &directory)
{
    XmlConfig config;
    config.setRootName(QStringLiteral("config"));
    // A settings file that cannot be opened gives the default rows rather than an empty set.
    if (!config.setFilename(QDir(directory).filePath(settingsFileName())))
        return defaultRowSymbols();
    return readBoardRows(config);
}

} // namespace zelora
