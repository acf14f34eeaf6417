/*
 * Builds a deterministic benchmark page of HTML, CSS and script filler around one quote array,
 * either strict JSON or a lenient script literal. PageWriter owns the growing text and a seeded
 * Mersenne Twister. Every filler block and every random price draws from that one engine, so the
 * same seed and call order give byte-identical pages. generateQuotePage writes the blocks in a
 * fixed order and records how many bytes writeArray added. Changing the order or count of draws
 * changes every value that follows.
 */
#include "quote_page_generator.h"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace zelora {

namespace {

// Number of records writeArray emits; also reported to callers as GeneratedPage::records.
constexpr int kRecords = 150;

class PageWriter
{
public:
    explicit PageWriter(unsigned seed)
        : m_random(seed)
    { }

    std::string &out() { return m_out; }

    // A fresh distribution per call is fine here because all state lives in m_random; each call
    // consumes engine output, so the order of calls decides the values.
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int integer(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    // Formats with a runtime precision through "%.*f"; 64 bytes covers the prices drawn here, and
    // snprintf truncates rather than overruns if a value were larger.
    std::string fixed(double value, int decimals)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }

    void css(std::size_t bytes)
    {
        m_out += "<style type=\"text/css\">\n";
        // The target counts only the rules, not the opening tag. The loop stops once the size
        // reaches it, so the block overshoots by up to one rule: a 60000-byte request yields
        // slightly more than 60000 bytes plus the tags.
        const std::size_t end = m_out.size() + bytes;
        for (int i = 0; m_out.size() < end; ++i) {
            m_out += ".piyasa-" + std::to_string(i) + " .kur td.deger, .piyasa-" + std::to_string(i)
                + ":hover{margin:0 " + std::to_string(integer(0, 20))
                + "px;padding:" + std::to_string(integer(1, 9)) + "px 4px;color:#"
                + std::to_string(integer(100, 999))
                + ";font:12px/1.4 Arial,sans-serif;background:url(/img/bg" + std::to_string(i)
                + ".png) no-repeat}\n";
        }
        m_out += "</style>\n";
    }

    // Minified-looking script code with arrays, "var" statements and "];" of its own.
    void script(std::size_t bytes)
    {
        m_out += "<script type=\"text/javascript\">\n";
        const std::size_t end = m_out.size() + bytes;
        for (int i = 0; m_out.size() < end; ++i) {
            const std::string n = std::to_string(i);
            // Each line holds its own "[...];" so a search for the end of an array has many false
            // matches before and after the real one.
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
            // Rows alternate class satir-0 and satir-1 by i % 2 and carry two prices in 1..50 and
            // a percentage in -3..3.
            m_out += "<tr class=\"satir-" + std::to_string(i % 2) + "\"><td><a href=\"/doviz/kur-"
                + std::to_string(i) + "/\" title=\"Kur " + std::to_string(i) + "\">Kur "
                + std::to_string(i) + "</a></td><td class=\"deger\">" + fixed(uniform(1, 50), 4)
                + "</td><td class=\"deger\">" + fixed(uniform(1, 50), 4)
                + "</td><td class=\"yuzde\">%" + fixed(uniform(-3, 3), 2) + "</td></tr>\n";
        }
        m_out += "</table>\n";
    }

private:
    std::mt19937 m_random;
    std::string m_out;
};

// Indices 17, 64 and 121 get the three named symbols, so the wanted records sit early, in the
// middle and late in the array; every other index gets "SMB" plus its number.
std::string symbolFor(int index)
{
    switch (index) {
    case 17:
        return "EURTRY";
    case 64:
        return "USDTRY";
    case 121:
        return "GLDGR";
    default:
        return "SMB" + std::to_string(index);
    }
}

void writeArray(PageWriter &w, ArrayForm form)
{
    // Lenient output uses single quotes, unquoted member names, a comment after "[", a trailing
    // comma inside each record and ",]" at the end; strict output uses none of these.
    const bool lenient = form == ArrayForm::Lenient;
    const char q = lenient ? '\'' : '"';
    std::string &out = w.out();
    auto name = [&](std::string_view member) {
        if (lenient)
            out += member;
        else
            (out += '"') += member, out += '"';
        out += ':';
    };
    auto text = [&](std::string_view member, const std::string &value) {
        name(member);
        (out += q) += value;
        out += q;
        out += ',';
    };
    auto number = [&](std::string_view member, const std::string &value) {
        name(member);
        out += value;
        out += ',';
    };
    out += "var $altinData = [";
    if (lenient)
        out += " /* son fiyatlar */";
    out += '\n';
    for (int i = 0; i < kRecords; ++i) {
        // One draw of buy feeds all derived prices, e.g. buy 1000 gives satis 1002.0000, dusuk
        // 990.0000, yuksek 1010.0000, kapanis 998.000000.
        const double buy = w.uniform(0.5, 2500);
        out += '{';
        number("id", std::to_string(1000 + i));
        text("sembolkisa", symbolFor(i));
        text("sembol", "Kur " + std::to_string(i) + " / T\\u00fcrk Liras\\u0131");
        text("aciklama", "Serbest piyasa kuru, son i\\u015flem");
        // alis, satis and yuzdedegisim are written as quoted text, not numbers, so readers must
        // take them as strings.
        text("alis", w.fixed(buy, 4));
        text("satis", w.fixed(buy * 1.002, 4));
        text("yuzdedegisim", w.fixed(w.uniform(-3, 3), 2));
        number("degisim", w.fixed(w.uniform(-5, 5), 4));
        number("dusuk", w.fixed(buy * 0.99, 4));
        number("yuksek", w.fixed(buy * 1.01, 4));
        number("kapanis", w.fixed(buy * 0.998, 6));
        text("tarih", "14.03.2024");
        name("saat");
        (out += q) += std::to_string(w.integer(10, 23)) + ":" + std::to_string(w.integer(10, 59));
        out += q;
        if (lenient)
            out += ",";
        // Strict form puts no comma after the last record; lenient form adds one through the ",]"
        // below.
        out += i + 1 < kRecords ? "},\n" : "}\n";
    }
    out += lenient ? ",];\n" : "];\n";
}

} // namespace

GeneratedPage generateQuotePage(ArrayForm form, unsigned seed)
{
    PageWriter w(seed);
    std::string &out = w.out();
    out += "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">\n"
           "<title>Alt\xC4\xB1n Fiyatlar\xC4\xB1 - Canl\xC4\xB1 Piyasa</title>\n";
    w.css(60000);
    w.script(50000);
    out += "</head><body>\n";
    w.markup(70000);
    out += "<script type=\"text/javascript\">\n";
    // arrayBytes spans from "var $altinData = [" through "];\n" only, excluding the script tag and
    // the piyasaGoster call.
    const std::size_t arrayStart = out.size();
    writeArray(w, form);
    const std::size_t arrayBytes = out.size() - arrayStart;
    out += "piyasaGoster($altinData);\n</script>\n";
    // Filler after the array keeps the page going past it, so bytes follow the closing "];".
    w.markup(40000);
    w.script(45000);
    out += "</body></html>\n";
    return {std::move(out), arrayBytes, kRecords};
}

} // namespace zelora
