/*
 * Renders one complete HTML page from the current quotes. The page holds a fixed head with styles
 * and a number formatter, the navigation, a scrolling ticker and one table per entry of kSections.
 * After these come a converter sidebar, a script assigning the quotes as a JSON array to
 * $altinData, and a footer. renderDemoQuotePage appends these pieces in that order, and the order
 * is required. The data statement is split between renderDemoQuotePage and kDataScriptEnd, and the
 * footer script calls cevir, which needs the converter's inputs, $altinData and sayiBicimle
 * defined before it. Prices appear twice: as comma-decimal text in the HTML and as dot-decimal
 * values in the JSON array.
 */
#include "tools/demo_quote_page.h"

#include "tools/quote_page_builder.h"

#include <array>
#include <cmath>

namespace zelora {
namespace {

// Change percentages use two decimals in the ticker, the tables and the JSON array, whatever the
// instrument's own decimals.
constexpr int kPercentDecimals = 2;

// Dot-decimal text with exactly `decimals` digits after the point, as the JSON array needs.
QByteArray fixed(double value, int decimals)
{
    // Example: -0.004 at 2 decimals first reads "-0.00", which parses back to zero and so loses
    // its minus sign.
    QByteArray text = QByteArray::number(value, 'f', decimals);
    // A change that rounds to zero must not read "-0.00": the sign of the change is what the
    // widget shows.
    if (text.startsWith('-') && text.toDouble() == 0)
        text.remove(0, 1);
    return text;
}

// The same text with a comma as the decimal separator and no thousands grouping, so 5812.4 at 2
// decimals reads "5812,40".
QByteArray displayed(double value, int decimals)
{
    return fixed(value, decimals).replace('.', ',');
}

// Escapes <, >, & and the double quote, which lets the same text go into element content and into
// the double-quoted attributes built below.
QByteArray htmlText(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// A price member: a text for the rows the site writes as text, a bare number otherwise.
PageMember priceMember(const char *name, const DemoQuote &quote, double value, int decimals)
{
    // A Text row gives the string "5812.40", a Number row the bare 5812.40; either way the point
    // stays a dot, so the page script can read it with parseFloat.
    const std::string digits = fixed(value, decimals).toStdString();
    return quote.instrument->style == DemoValueStyle::Text ? textMember(name, digits)
                                                           : numberMember(name, digits);
}

// One object of the JSON array. 'degisim' and 'kapanis' are numbers whatever the row's style,
// while buy, sell, percent, low and high follow the style. Date and time come from `now` as
// passed, not from the quote.
PageRecord quoteRecord(const DemoQuote &quote, int index, const QDateTime &now)
{
    const DemoInstrument &in = *quote.instrument;
    const int d = in.decimals;
    return {
        numberMember("sira", std::to_string(index)),
        textMember("sembol", utf8(in.symbol)),
        textMember("sembolkisa", utf8(in.shortSymbol)),
        textMember("aciklama", utf8(in.description)),
        textMember("kategori", utf8(in.category)),
        priceMember("alis", quote, quote.buy(), d),
        priceMember("satis", quote, quote.sell(), d),
        priceMember("yuzdedegisim", quote, quote.changePercent(), kPercentDecimals),
        numberMember("degisim", fixed(quote.change(), d).toStdString()),
        priceMember("dusuk", quote, quote.low, d),
        priceMember("yuksek", quote, quote.high, d),
        numberMember("kapanis", fixed(quote.close, d).toStdString()),
        textMember("tarih", utf8(now.toString(QStringLiteral("dd.MM.yyyy")))),
        textMember("saat", utf8(now.toString(QStringLiteral("HH:mm:ss")))),
    };
}

// Records keep the order of `quotes`, and 'sira' is each one's position plus one, starting at 1.
QByteArray demoQuoteArray(const std::vector<DemoQuote> &quotes, const QDateTime &now)
{
    std::vector<PageRecord> records;
    for (std::size_t i = 0; i < quotes.size(); ++i)
        records.push_back(quoteRecord(quotes[i], static_cast<int>(i + 1), now));
    return QByteArray::fromStdString(quoteArray(records));
}

// Shared head. sayfaAyarlari sets the reload delay used by the footer, and sayiBicimle writes "."
// between thousands and "," before the decimals for the converter's result.
const char kHead[] = R"(<!DOCTYPE html>
<html lang="tr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="robots" content="noindex, nofollow">
<!-- DEMO DATA: every price on this page is made up and drifts randomly. NOT real quotes. -->
<title>Altın Fiyatları ve Döviz Kurları — DEMO (gerçek değildir / not real)</title>
<meta name="description" content="Demo sayfası: rastgele değişen uydurma altın ve döviz fiyatları.">
<style>
:root{--zemin:#f4f5f7;--kart:#ffffff;--yazi:#1d2330;--soluk:#6b7385;--cizgi:#e2e5ea;--yukari:#0d8a3a;--asagi:#c62828;--vurgu:#b8860b}
*{box-sizing:border-box}
html,body{margin:0;padding:0}
body{font-family:Arial,"Liberation Sans",Helvetica,sans-serif;font-size:14px;line-height:1.45;color:var(--yazi);background:var(--zemin)}
a{color:#1a4f8b;text-decoration:none}
a:hover{text-decoration:underline}
.demo-uyari{background:#fff3cd;color:#664d03;border-bottom:2px solid #ffc107;padding:10px 16px;font-weight:bold;text-align:center}
.ust{background:#12213a;color:#fff;padding:0 16px}
.ust .icerik{max-width:1180px;margin:0 auto;display:flex;align-items:center;justify-content:space-between;height:58px}
.logo{font-size:22px;font-weight:bold;letter-spacing:.5px;color:#fff}
.logo span{color:var(--vurgu)}
.menu{list-style:none;margin:0;padding:0;display:flex;gap:4px}
.menu li a{display:block;color:#d6deeb;padding:8px 12px;border-radius:4px;font-size:13px}
.menu li a:hover,.menu li a.aktif{background:#1f3558;color:#fff;text-decoration:none}
.kayan{background:#0b1628;color:#cfd6e4;white-space:nowrap;overflow:hidden;font-size:12px;padding:6px 0}
.kayan .serit{display:inline-block;padding-left:100%;animation:kay 240s linear infinite}
.kayan .oge{display:inline-block;margin-right:28px}
.kayan .oge b{color:#fff;margin-right:6px}
@keyframes kay{from{transform:translateX(0)}to{transform:translateX(-100%)}}
.sayfa{max-width:1180px;margin:18px auto;padding:0 16px;display:grid;grid-template-columns:1fr 300px;gap:18px}
.kart{background:var(--kart);border:1px solid var(--cizgi);border-radius:6px;margin-bottom:18px;overflow:hidden}
.kart h2{margin:0;padding:12px 14px;font-size:16px;border-bottom:1px solid var(--cizgi);background:#fafbfc}
.kart h2 small{font-weight:normal;color:var(--soluk);margin-left:8px;font-size:12px}
table.fiyatlar{width:100%;border-collapse:collapse}
table.fiyatlar th{text-align:right;font-size:12px;color:var(--soluk);font-weight:normal;padding:8px 12px;border-bottom:1px solid var(--cizgi)}
table.fiyatlar th:first-child,table.fiyatlar td:first-child{text-align:left}
table.fiyatlar td{text-align:right;padding:7px 12px;border-bottom:1px solid #f0f1f4;font-variant-numeric:tabular-nums}
table.fiyatlar tr:hover td{background:#f7f9fc}
table.fiyatlar td.ad a{color:var(--yazi);font-weight:bold}
table.fiyatlar td.ad span{display:block;color:var(--soluk);font-size:11px;font-weight:normal}
td.yukari{color:var(--yukari)}
td.yukari:before{content:"\25B2 ";font-size:10px}
td.asagi{color:var(--asagi)}
td.asagi:before{content:"\25BC ";font-size:10px}
td.sabit{color:var(--soluk)}
.yan .kart{padding-bottom:10px}
.cevirici{padding:12px 14px}
.cevirici label{display:block;font-size:12px;color:var(--soluk);margin:8px 0 4px}
.cevirici input,.cevirici select{width:100%;padding:7px 8px;border:1px solid var(--cizgi);border-radius:4px;font-size:14px}
.cevirici .sonuc{margin-top:12px;font-size:18px;font-weight:bold}
.liste{list-style:none;margin:0;padding:0 14px}
.liste li{padding:8px 0;border-bottom:1px solid #f0f1f4;font-size:13px}
.liste li:last-child{border-bottom:0}
.alt{background:#12213a;color:#9aa6bb;font-size:12px;padding:22px 16px;margin-top:24px}
.alt .icerik{max-width:1180px;margin:0 auto}
.alt a{color:#cfd6e4}
.gizli{display:none}
@media (max-width:900px){.sayfa{grid-template-columns:1fr}.menu{display:none}}
@media print{.ust,.kayan,.yan,.alt{display:none}.sayfa{display:block}}
</style>
<script>
var sayfaAyarlari = {
    dil: "tr",
    yenilemeSuresi: 60000,
    bolumler: ["altin", "doviz", "parite", "piyasa"],
    demo: true
};
function sayiBicimle(deger, basamak) {
    var parcalar = Number(deger).toFixed(basamak).split(".");
    parcalar[0] = parcalar[0].replace(/\B(?=(\d{3})+(?!\d))/g, ".");
    return parcalar.join(",");
}
</script>
</head>
)";

// Opens the body; the menu anchors point at the section ids that priceTable takes from each
// Section's category.
const char kNavigation[] = R"(<body>
<div class="demo-uyari">DEMO — Bu sayfadaki fiyatlar gerçek değildir, rastgele değişir.
 DEMO DATA — these prices are NOT real; they drift randomly.</div>
<header class="ust"><div class="icerik">
<a class="logo" href="/">Demo<span>Piyasa</span></a>
<ul class="menu">
<li><a class="aktif" href="/altin/">Altın</a></li>
<li><a href="/altin/#doviz">Döviz</a></li>
<li><a href="/altin/#parite">Pariteler</a></li>
<li><a href="/altin/#piyasa">Piyasalar</a></li>
<li><a href="/">Hakkında</a></li>
</ul>
</div></header>
)";

// One price table: category both selects rows by DemoInstrument::category and becomes the
// section's id.
struct Section
{
    const char *category;
    const char *title;
    const char *note;
};

// Tables appear in this order; a quote whose category is not listed here shows only in the ticker
// and the JSON array.
constexpr std::array kSections {
    Section {"altin", "Altın Fiyatları", "gram, çeyrek, yarım, tam ve ons"},
    Section {"doviz", "Döviz Kurları", "Türk lirası karşısında"},
    Section {"parite", "Pariteler", "çapraz kurlar"},
    Section {"piyasa", "Endeksler ve Emtia", "kapanışa göre değişim"},
};

// One item per quote, in order, with the short symbol, the sell price and the change percent, all
// in comma decimals.
QByteArray tickerStrip(const std::vector<DemoQuote> &quotes)
{
    QByteArray out = "<div class=\"kayan\"><div class=\"serit\">\n";
    for (const DemoQuote &q : quotes) {
        out += "<span class=\"oge\"><b>" + htmlText(q.instrument->shortSymbol) + "</b>"
            + displayed(q.sell(), q.instrument->decimals) + " (%"
            + displayed(q.changePercent(), kPercentDecimals) + ")</span>\n";
    }
    return out + "</div></div>\n";
}

const char *trendClass(const DemoQuote &quote)
{
    // Rounding to the two shown decimals first keeps the arrow in line with the figure: a change
    // of -0.004 % is shown as 0,00 and gets 'sabit', not 'asagi'.
    const double percent = std::round(quote.changePercent() * 100) / 100;
    if (percent > 0)
        return "yukari";
    return percent < 0 ? "asagi" : "sabit";
}

// The data attribute and the link carry the short symbol. The cells are buy, sell, low, high,
// change and the page time, in the order of the header that priceTable writes.
QByteArray tableRow(const DemoQuote &q, const QByteArray &time)
{
    const DemoInstrument &in = *q.instrument;
    const QByteArray symbol = htmlText(in.shortSymbol);
    return "<tr data-sembol=\"" + symbol + "\"><td class=\"ad\"><a href=\"/altin/?s=" + symbol
        + "\" title=\"" + htmlText(in.description) + "\">" + htmlText(in.description) + "</a><span>"
        + htmlText(in.symbol) + "</span></td><td class=\"alis\">" + displayed(q.buy(), in.decimals)
        + "</td><td class=\"satis\">" + displayed(q.sell(), in.decimals)
        + "</td><td class=\"dusuk\">" + displayed(q.low, in.decimals) + "</td><td class=\"yuksek\">"
        + displayed(q.high, in.decimals) + "</td><td class=\"degisim " + trendClass(q) + "\">%"
        + displayed(q.changePercent(), kPercentDecimals) + "</td><td class=\"saat\">" + time
        + "</td></tr>\n";
}

// Each section scans every quote, so a table lists its rows in the order of `quotes`; title, note
// and category are written unescaped, straight from kSections.
QByteArray priceTable(const Section &section, const std::vector<DemoQuote> &quotes,
                      const QByteArray &time)
{
    QByteArray out = QByteArray("<section class=\"kart\" id=\"") + section.category + "\"><h2>"
        + section.title + "<small>" + section.note + " — demo, gerçek değil</small></h2>\n"
        + "<table class=\"fiyatlar\"><thead><tr><th>Ad</th><th>Alış</th><th>Satış</th>"
        + "<th>Düşük</th><th>Yüksek</th><th>Değişim</th><th>Saat</th></tr></thead><tbody>\n";
    for (const DemoQuote &q : quotes) {
        if (q.instrument->category == QLatin1String(section.category))
            out += tableRow(q, time);
    }
    return out + "</tbody></table></section>\n";
}

// The converter offers only the lira rows (category "doviz"); each option's value is the short
// symbol that satirBul later matches against sembolkisa in $altinData.
QByteArray sideBar(const std::vector<DemoQuote> &quotes)
{
    QByteArray options;
    for (const DemoQuote &q : quotes) {
        if (q.instrument->category == QLatin1String("doviz")) {
            options += "<option value=\"" + htmlText(q.instrument->shortSymbol) + "\">"
                + htmlText(q.instrument->description) + "</option>\n";
        }
    }
    return "<aside class=\"yan\"><section class=\"kart\"><h2>Çevirici<small>demo</small></h2>"
           "<div class=\"cevirici\"><label for=\"miktar\">Miktar</label>"
           "<input id=\"miktar\" type=\"number\" value=\"100\" min=\"0\">"
           "<label for=\"birim\">Birim</label><select id=\"birim\">\n"
        + options
        + "</select><div class=\"sonuc\" id=\"sonuc\">—</div></div></section>\n"
          "<section class=\"kart\"><h2>Bilgi</h2><ul class=\"liste\">"
          "<li>Bu sayfa bir demo beslemesidir; fiyatlar uydurmadır.</li>"
          "<li>This page is a demo feed; the prices are invented.</li>"
          "<li>Fiyatlar her istekte biraz değişir.</li>"
          "<li><a href=\"/?ref=zelora\">Demo beslemesi hakkında</a></li></ul></section></aside>\n";
}

// The leading ";" ends the "var $altinData = " statement that renderDemoQuotePage leaves open.
// cevir multiplies the amount by the chosen row's sell price; an empty or invalid amount counts as
// 0, and a symbol not found shows "—".
const char kDataScriptEnd[] = R"(;
function satirBul(sembol) {
    for (var i = 0; i < $altinData.length; i++) {
        if ($altinData[i].sembolkisa === sembol) return $altinData[i];
    }
    return null;
}
function cevir() {
    var miktar = parseFloat(document.getElementById("miktar").value) || 0;
    var satir = satirBul(document.getElementById("birim").value);
    var sonuc = satir ? sayiBicimle(miktar * parseFloat(satir.satis), 2) + " TL" : "—";
    document.getElementById("sonuc").textContent = sonuc;
}
</script>
)";

// Hooks the converter's inputs to cevir, runs it once to fill the first result, and reloads the
// page after sayfaAyarlari.yenilemeSuresi milliseconds.
const char kFooter[] = R"(<footer class="alt"><div class="icerik">
<p>Demo beslemesi — tüm fiyatlar rastgele üretilir ve gerçek piyasa verisi değildir; alım satım
kararlarında kullanmayın. Demo feed — every price is generated at random and is not market data.</p>
<p><a href="/">Hakkında</a> · <a href="/altin/">Fiyatlar</a></p>
</div></footer>
<script>
var yenilemeler = [];
document.getElementById("miktar").addEventListener("input", cevir);
document.getElementById("birim").addEventListener("change", cevir);
cevir();
setTimeout(function () { location.reload(); }, sayfaAyarlari.yenilemeSuresi);
</script>
</body>
</html>
)";

} // namespace

QByteArray renderDemoQuotePage(const std::vector<DemoQuote> &quotes, const QDateTime &now)
{
    // Formatted once, so every table row shows the same time; the JSON array gets the same `now`.
    const QByteArray time = now.toString(QStringLiteral("HH:mm:ss")).toUtf8();
    QByteArray page = kHead;
    page += kNavigation;
    page += tickerStrip(quotes);
    page += "<main class=\"sayfa\"><div class=\"ana\">\n";
    for (const Section &section : kSections)
        page += priceTable(section, quotes, time);
    // Leaves the assignment to $altinData open; demoQuoteArray supplies the array and
    // kDataScriptEnd the closing semicolon.
    page += "</div>\n" + sideBar(quotes) + "</main>\n<script>\nvar $altinData = ";
    page += demoQuoteArray(quotes, now);
    page += kDataScriptEnd;
    page += kFooter;
    return page;
}

} // namespace zelora
