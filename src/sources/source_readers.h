// One entry for every reader of a public source: the answer of a request, read by its format.
#pragma once

#include "sources/providers.h"
#include "sources/source_record.h"

namespace zelora {

// Reads the answer of a public source's request. The quote page is read by the board's own page
// reader, not here: for it the answer is always unreadable.
SourceAnswer readSourceAnswer(SourceFormat format, const QByteArray &body, const QDateTime &readAt);

} // namespace zelora
