// Whether a text may be kept, shown and written back, and how a line on stderr quotes it.
#pragma once

#include <string>
#include <string_view>

namespace zelora {

// Valid UTF-8 (shortest forms, no surrogates) without the characters that have no business in a
// symbol or an address and that the settings file or a display would trip over: C0 and C1
// controls and DEL, the non-characters (U+FDD0..U+FDEF and the last two of every plane), the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) and the line
// and paragraph separators (U+2028, U+2029).
bool isCleanText(std::string_view utf8);

// Whether a tab reaches the terminal as it is or as \x09.
enum class TabShown { Raw, Escaped };

// The text as a terminal may be given it, for a line on stderr that quotes a file or the
// environment: C0 and C1 controls and DEL become \xNN (the code point), and so does every byte
// that is no part of valid UTF-8 (the byte); the rest is kept. C1 is escaped too because a
// terminal may take U+009B as the start of an escape sequence.
std::string printableText(std::string_view utf8, TabShown tab);

} // namespace zelora
