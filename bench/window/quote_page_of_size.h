// A demo quote page of a chosen size, for timing the reader on pages larger than the feed's.
#pragma once

#include <QByteArray>

namespace zelora::probe {

// The demo feed's page grown to at least `size` bytes with more made-up instruments, listed
// before the real ones so that the reader meets the three it looks for last.
QByteArray quotePageOfSize(qsizetype size);

} // namespace zelora::probe
