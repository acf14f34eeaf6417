/*
 * Builds the text of quote pages. Records of members become a strict-JSON or lenient array, and
 * that array is placed as "var $altinData = ...;" inside an HTML page. A seeded Dresser pads the
 * page with generated styles, scripts and table rows before and after the quote script, so one
 * seed always yields one page. writeMember and recordText serve quoteArray, and jsonString escapes
 * the names and texts of the strict form.
 */
#include "tools/quote_page_builder.h"

#include <cstdio>
#include <random>

namespace zelora {
namespace {

// Writes page content that looks like a real site's, with the same seed the same bytes.
class Dresser
{
public:
    Dresser(std::string &out, unsigned seed)
        : m_out(out)
        , m_random(seed)
    { }

    void styles(std::size_t bytes)
    {
        m_out += "<style type=\"text/css\">\n";
        // The end is fixed from the size before the loop, and only whole rules are appended, so
        // the block can overrun `bytes` by up to one rule. A size of zero leaves just the two
        // tags.
        const std::size_t end = m_out.size() + bytes;
        for (int i = 0; m_out.size() < end; ++i) {
            const std::string n = std::to_string(i);
            m_out += ".piyasa-" + n + " .kur td.deger, .piyasa-" + n + ":hover{margin:0 "
                + std::to_string(integer(0, 20)) + "px;padding:" + std::to_string(integer(1, 9))
                + "px 4px;color:#" + std::to_string(integer(100, 999))
                + ";font:12px/1.4 Arial,sans-serif;background:url(/img/bg" + n
                + ".png) no-repeat}\n";
        }
        m_out += "</style>\n";
    }

    // Minified-looking code with arrays, "var" statements and "];" of its own.
    void scripts(std::size_t bytes)
    {
        m_out += "<script type=\"text/javascript\">\n";
        const std::size_t end = m_out.size() + bytes;
        // This loop stops the same way as the one in styles: it appends whole statements until the
        // output reaches the size taken at the start.
        for (int i = 0; m_out.size() < end; ++i) {
            const std::string n = std::to_string(i);
            m_out += "var $grafik" + n + " = [" + std::to_string(integer(1, 999)) + ","
                + std::to_string(integer(1, 999)) + "];function f" + n
                + "(a,b){var c=a.length>b?a.slice(0,b):a;if(c&&c.indexOf(\"$\")<0){return "
                  "document.getElementById('kur"
                + n + "').innerHTML=c+'&nbsp;TL'}return null};\n";
        }
        m_out += "</script>\n";
    }

    void markup(std::size_t bytes)
    {
        m_out += "<table class=\"kur-tablosu\">\n";
        const std::size_t end = m_out.size() + bytes;
        for (int i = 0; m_out.size() < end; ++i) {
            const std::string n = std::to_string(i);
            // i % 2 alternates the row class between "satir-0" and "satir-1".
            m_out += "<tr class=\"satir-" + std::to_string(i % 2) + "\"><td><a href=\"/doviz/kur-"
                + n + "/\" title=\"Kur " + n + "\">Kur " + n + "</a></td><td class=\"deger\">"
                + fixed(uniform(1, 50), 4) + "</td><td class=\"deger\">" + fixed(uniform(1, 50), 4)
                + "</td><td class=\"yuzde\">%" + fixed(uniform(-3, 3), 2) + "</td></tr>\n";
        }
        m_out += "</table>\n";
    }

private:
    double uniform(double low, double high)
    {
        // Each call builds a new distribution but draws from the one shared engine. The bytes
        // therefore depend on the order of all draws, and reordering calls changes everything
        // written after them.
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int integer(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    static std::string fixed(double value, int decimals)
    {
        char buffer[64];
        // The precision comes from `decimals`; for example, fixed(3.14159, 2) gives "3.14".
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }

    std::string &m_out;
    std::mt19937 m_random;
};

void writeMember(std::string &out, const PageMember &member, ArrayForm form)
{
    // In the lenient form the name is written bare and a text value goes in single quotes with no
    // escaping.
    if (form == ArrayForm::Lenient) {
        out += member.name + ':';
        if (member.kind == PageMember::Kind::Number)
            out += member.value;
        else
            out += '\'' + member.value + '\'';
        return;
    }
    out += jsonString(member.name) + ':';
    out += member.kind == PageMember::Kind::Number ? member.value : jsonString(member.value);
}

std::string recordText(const PageRecord &record, ArrayForm form)
{
    std::string out = "{";
    for (const PageMember &member : record) {
        // Before the first member, out holds only "{", so a size above 1 means a member has
        // already been written.
        if (out.size() > 1)
            out += ',';
        writeMember(out, member, form);
    }
    // The lenient form adds a trailing comma even to an empty record, which gives "{,}".
    if (form == ArrayForm::Lenient)
        out += ',';
    return out + '}';
}

} // namespace

PageMember textMember(std::string name, std::string value)
{
    return {std::move(name), std::move(value), PageMember::Kind::Text};
}

PageMember numberMember(std::string name, std::string value)
{
    return {std::move(name), std::move(value), PageMember::Kind::Number};
}

PageRecord widgetRecord(std::string symbol, std::string buy, std::string sell,
                        std::string percentChange)
{
    return {textMember("sembolkisa", std::move(symbol)), textMember("alis", std::move(buy)),
            textMember("satis", std::move(sell)),
            textMember("yuzdedegisim", std::move(percentChange))};
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The cast is needed because char may be signed. Bytes from 0x80 up pass unchanged, so
        // UTF-8 text is kept as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string quoteArray(const std::vector<PageRecord> &records, ArrayForm form)
{
    const bool lenient = form == ArrayForm::Lenient;
    std::string out = lenient ? "[ /* son fiyatlar */\n" : "[\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        out += "  " + recordText(records[i], form);
        // The strict form puts a comma after every record but the last; the lenient form puts one
        // after each record, the last included.
        out += i + 1 < records.size() || lenient ? ",\n" : "\n";
    }
    return out + "]";
}

std::string quotePageWithScript(std::string_view script, const PageDressing &dressing)
{
    std::string page = "<!DOCTYPE html>\n"
                       "<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>Altin</title>\n"
                       "<style>body{margin:0}</style>\n"
                       "<script>var $altinInfo = [1,2];</script>\n";
    Dresser dresser(page, dressing.seed);
    // `before` is split into thirds: styles and scripts get before / 3 each and the table markup
    // gets the rest. For before = 100 that is 33, 33 and 34.
    if (dressing.before > 0) {
        dresser.styles(dressing.before / 3);
        dresser.scripts(dressing.before / 3);
    }
    page += "</head><body>\n<div id=\"piyasa\"></div>\n";
    if (dressing.before > 0)
        dresser.markup(dressing.before - 2 * (dressing.before / 3));
    page += "<script type=\"text/javascript\">\n";
    page += script;
    page += "\nrender($altinData);\n</script>\n";
    if (dressing.after > 0) {
        // For after = 101, the markup gets 50 bytes and the scripts get 51. The same Dresser goes
        // on with its random sequence.
        dresser.markup(dressing.after / 2);
        dresser.scripts(dressing.after - dressing.after / 2);
    }
    return page + "</body></html>\n";
}

std::string quotePage(std::string_view arrayText, const PageDressing &dressing)
{
    return quotePageWithScript("var $altinData = " + std::string(arrayText) + ";", dressing);
}

} // namespace zelora
