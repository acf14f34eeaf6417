// Quote pages as the quote site writes them: the quote array, and the page that carries it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelora {

enum class ArrayForm {
    Strict, // strict JSON
    Lenient // single quotes, bare member names, a comment and trailing commas
};

// One member of a quote record, with its value as written: a text is quoted, a number is bare.
struct PageMember
{
    enum class Kind { Text, Number };
    std::string name;
    std::string value;
    Kind kind = Kind::Text;
};

using PageRecord = std::vector<PageMember>;

PageMember textMember(std::string name, std::string value);
PageMember numberMember(std::string name, std::string value);

// A record of the kind the widget reads: symbol, buy, sell and percent change, all as texts.
PageRecord widgetRecord(std::string symbol, std::string buy, std::string sell,
                        std::string percentChange);

// `text` as a JSON string: quotes and backslashes escaped, control characters as \u00xx.
std::string jsonString(std::string_view text);

// "[\n  {...},\n  {...}\n]", one record a line.
std::string quoteArray(const std::vector<PageRecord> &records, ArrayForm form = ArrayForm::Strict);

// The ordinary content of a large page: styles, scripts with arrays, "var" and "];" of their own,
// and table markup. Sizes in bytes; the same seed gives the same bytes.
struct PageDressing
{
    std::size_t before = 0; // between the head and the quote script
    std::size_t after = 0; // after the quote script
    unsigned seed = 1;
};

// A page whose quote script holds `script` (for example "var $altinData = [...];").
std::string quotePageWithScript(std::string_view script, const PageDressing &dressing = {});
// A page whose quote script assigns `arrayText` to "var $altinData = ", followed by ";".
std::string quotePage(std::string_view arrayText, const PageDressing &dressing = {});

} // namespace zelora
