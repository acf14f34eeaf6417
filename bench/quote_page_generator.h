// A realistic quote page for the benchmarks: HTML, CSS and scripts around the quote array.
#pragma once

#include <string>

namespace zelora {

enum class ArrayForm {
    Strict, // strict JSON
    Lenient // single quotes, unquoted member names, comments, trailing commas
};

struct GeneratedPage
{
    std::string body;
    std::size_t arrayBytes = 0;
    std::size_t records = 0;
};

// About 300 KB with an array of 150 records of 13 members each in the middle; the records of the
// three instruments lie among them. The same seed gives the same page.
GeneratedPage generateQuotePage(ArrayForm form, unsigned seed = 1);

} // namespace zelora
