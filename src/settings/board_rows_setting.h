// The rows the user chose for the board, kept as board/row1..row3 of Zelora.cfg.
#pragma once

#include "quote/quote_board.h"
#include "settings/xml_config.h"

#include <QString>

namespace zelora {

// Absent rows are EURTRY, USDTRY and GLDGR; a stored symbol that cannot be used leaves its row at
// the default, and stays in the file as it is.
RowSymbols readBoardRows(const XmlConfig &config);

// Stores the rows that differ from `shown`, the rows shown until now; a row left as it was keeps
// its stored text, even one that could not be used.
void storeChangedBoardRows(XmlConfig &config, const RowSymbols &shown, const RowSymbols &chosen);

// The rows of the settings file in `directory`, read only: the window-less modes and snapshots
// never write it. A file that cannot be read gives the default rows.
RowSymbols boardRowsIn(const QString &directory);

} // namespace zelora
