#include "tools/demo_feed_routes.h"

#include "tools/demo_quote_page.h"

#include <utility>

namespace zelora {
namespace {

const QByteArray kHtml = "text/html; charset=utf-8";

const char kAboutPage[] = R"(<!DOCTYPE html>
<html lang="tr">
<head><meta charset="utf-8"><title>Zelora demo beslemesi / demo feed</title></head>
<body>
<h1>Zelora demo beslemesi</h1>
<p><strong>Bu fiyatlar gerçek değildir.</strong> Bu sunucu, Zelora masaüstü fiyat göstergesi için
uydurma altın ve döviz fiyatları üretir; fiyatlar her istekte rastgele biraz değişir.</p>
<p><a href="/altin/">Fiyat sayfası</a></p>
<hr>
<h2>Zelora demo feed</h2>
<p><strong>These prices are NOT real.</strong> This server makes up gold and currency prices for the
Zelora desktop quote widget; they drift randomly with every request.</p>
<p><a href="/altin/">Quote page</a></p>
</body>
</html>
)";

const char kNotFoundPage[] = "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
                             "<title>404</title></head><body><h1>404 Bulunamadı / Not Found</h1>"
                             "<p><a href=\"/\">Zelora demo beslemesi</a></p></body></html>\n";

DemoResponse html(int status, const QByteArray &body)
{
    return {status, kHtml, body, {}};
}

} // namespace

QByteArray demoCounterImage()
{
    // GIF89a, 1x1, a two-colour table, a graphic control extension marking colour 0 transparent,
    // and the LZW data of that one pixel.
    static const unsigned char bytes[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B,
    };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

DemoFeedRoutes::DemoFeedRoutes(DemoPriceModel &model, Clock clock)
    : m_model(model)
    , m_clock(std::move(clock))
{ }

DemoResponse DemoFeedRoutes::respond(const DemoRequest &request)
{
    if (request.method != "GET")
        return {405, kHtml, "<!DOCTYPE html>\n<h1>405 Method Not Allowed</h1>\n", "GET"};
    if (request.path == "/altin/") {
        m_model.step();
        return html(200, renderDemoQuotePage(m_model.quotes(), m_clock()));
    }
    if (request.path == "/swidget/zeloratakip.gif")
        return {200, "image/gif", demoCounterImage(), {}};
    if (request.path == "/")
        return html(200, kAboutPage);
    return html(404, kNotFoundPage);
}

} // namespace zelora
