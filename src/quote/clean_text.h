// Whether a text may be kept, shown and written back: symbols from the page and typed addresses.
#pragma once

#include <string_view>

namespace zelora {

// Valid UTF-8 (shortest forms, no surrogates) without the characters that have no business in a
// symbol or an address and that the settings file or a display would trip over: C0 and C1
// controls and DEL, the non-characters (U+FDD0..U+FDEF and the last two of every plane), the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) and the line
// and paragraph separators (U+2028, U+2029).
bool isCleanText(std::string_view utf8);

} // namespace zelora
