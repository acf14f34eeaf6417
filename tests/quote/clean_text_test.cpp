#include "quote/clean_text.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

// Lines on stderr quote Zelora.cfg and the environment: no control character may reach the
// terminal, C1 ones (U+009B opens an escape sequence on many terminals) included.
TEST(PrintableText, EscapesEveryControlAndNothingElse)
{
    const struct
    {
        const char *text;
        TabShown tab;
        const char *shown;
    } cases[] = {
        {"plain.example:8080", TabShown::Escaped, "plain.example:8080"},
        {"a\x1b[2Jb", TabShown::Escaped, "a\\x1b[2Jb"},
        {"nl\nnul-less\r", TabShown::Escaped, "nl\\x0anul-less\\x0d"},
        {"del\x7f", TabShown::Escaped, "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         TabShown::Escaped, "csi\\x9b31m"},
        {"c1 \xc2\x80 \xc2\x85 \xc2\x9f", TabShown::Escaped, "c1 \\x80 \\x85 \\x9f"},
        // U+00A0 and everything above the C1 range is text.
        {"\xc2\xa0 \xc3\xa7 \xc4\xb1 \xe2\x82\xba \xf0\x9f\x98\x80", TabShown::Escaped,
         "\xc2\xa0 \xc3\xa7 \xc4\xb1 \xe2\x82\xba \xf0\x9f\x98\x80"},
        {"tab\there", TabShown::Escaped, "tab\\x09here"},
        {"tab\there", TabShown::Raw, "tab\there"},
        // Bytes that are no UTF-8 are shown by value, a lone C1 byte among them.
        {"lone\x9b"
         "x \xff \xc0\xaf \xe2\x82",
         TabShown::Escaped, "lone\\x9bx \\xff \\xc0\\xaf \\xe2\\x82"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printableText(c.text, c.tab), c.shown);
    }
}

} // namespace
} // namespace zelora
