/*
 * Answers each demo request by path. respond sends everything but GET to 405, then offers the
 * request to respondInSourceFormat, and only when that declines does it try the quote page, the
 * counter image, the about page and finally 404. The dealer boards and today.json move the shared
 * model through stepIfDue, at most once per board minute. The quote page moves it on every
 * request, and the bulletins never do. Both step paths reset m_steppedAt, so a quote page request
 * also changes the boards' next answer and its Last-Modified. validated stamps every source-format
 * answer with an ETag hashed from its body and a Last-Modified, and turns it into a bodiless 304
 * when the request already holds it.
 */
#include "tools/demo_feed_routes.h"

#include "tools/demo_quote_page.h"
#include "tools/demo_source_formats.h"

#include "sources/istanbul_time.h"

#include <QCryptographicHash>
#include <QLocale>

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

// Leaves allow empty, so no Allow header is written.
DemoResponse html(int status, const QByteArray &body)
{
    return {status, kHtml, body, {}};
}

// The minute of a real source's board: within it the demo's prices stand still.
constexpr qint64 kBoardStepSeconds = 60;

// The C locale keeps the day and month names English whatever the system locale is, as the HTTP
// date format needs.
QByteArray httpDate(const QDateTime &moment)
{
    return QLocale::c()
        .toString(moment.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toLatin1();
}

// Text that does not parse gives an invalid moment, which validated then ignores. The zone is set
// to UTC because the text is GMT.
QDateTime fromHttpDate(const QByteArray &text)
{
    QDateTime moment = QLocale::c().toDateTime(QString::fromLatin1(text).trimmed(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

// The answer with its validators, or 304 when the request already holds it: If-None-Match decides
// when sent, else If-Modified-Since.
DemoResponse validated(const DemoRequest &request, DemoResponse response, const QDateTime &changed)
{
    // The tag is the first 20 hex digits of the body's SHA-1 in quotes, so an unchanged body
    // always gets the same tag.
    response.etag = '"'
        + QCryptographicHash::hash(response.body, QCryptographicHash::Sha1).toHex().left(20) + '"';
    response.lastModified = httpDate(changed);
    bool unchanged = false;
    if (!request.ifNoneMatch.isEmpty()) {
        // A comma-separated list matches when any of its tags, or "*", equals this answer's tag.
        for (const QByteArray &tag : request.ifNoneMatch.split(','))
            unchanged = unchanged || tag.trimmed() == response.etag || tag.trimmed() == "*";
    } else if (const QDateTime since = fromHttpDate(request.ifModifiedSince); since.isValid()) {
        // Compared in whole seconds, since the HTTP date carries no fractions.
        unchanged = changed.toSecsSinceEpoch() <= since.toSecsSinceEpoch();
    }
    if (unchanged) {
        response.status = 304;
        // toBytes also leaves out the length and type of a 304.
        response.body.clear();
    }
    return response;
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
    // sizeof bytes is the array's full size, so exactly those bytes are copied.
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

DemoFeedRoutes::DemoFeedRoutes(DemoPriceModel &model, Clock clock)
    : m_model(model)
    , m_clock(std::move(clock))
{ }

void DemoFeedRoutes::step()
{
    m_model.step();
    // This time is both the boards' Last-Modified and the start of the next board minute.
    m_steppedAt = m_clock();
}

void DemoFeedRoutes::stepIfDue()
{
    // An invalid m_steppedAt means nothing has moved yet, so the first board request steps and has
    // a valid time to report. For example, after a step at 16:10:00, a request at 16:10:59 reuses
    // the prices and one at 16:11:00 moves them.
    if (!m_steppedAt.isValid() || m_steppedAt.secsTo(m_clock()) >= kBoardStepSeconds)
        step();
}

std::optional<DemoResponse> DemoFeedRoutes::respondInSourceFormat(const DemoRequest &request)
{
    const QByteArray json = "application/json; charset=utf-8";
    const QByteArray xml = "text/xml; charset=utf-8";
    if (request.path == "/public/Gold" || request.path == "/public/Currency") {
        stepIfDue();
        const DemoDealerBoard board
            = request.path == "/public/Gold" ? DemoDealerBoard::Gold : DemoDealerBoard::Currency;
        // Last-Modified is the moment the prices last moved, not the moment of this request.
        return validated(request,
                         {200, json, renderDealerBoard(m_model.quotes(), board, m_steppedAt), {}},
                         m_steppedAt);
    }
    if (request.path == "/today.json") {
        stepIfDue();
        return validated(request, {200, json, renderTodayJson(m_model.quotes(), m_steppedAt), {}},
                         m_steppedAt);
    }
    std::optional<QDate> date;
    // today.xml always names a bulletin, so it is never refused here.
    if (request.path == "/kurlar/today.xml")
        date = currentBulletinDate(m_clock());
    else if ((date = bulletinPathDate(request.path))
             && (date->dayOfWeek() > 5 || *date > currentBulletinDate(m_clock())))
        return html(404, kNotFoundPage); // no bulletin on a weekend, nor before its day
    if (!date)
        return std::nullopt;
    // A bulletin counts as changed at 15:30 Istanbul time on its own date, whatever the clock says
    // now.
    return validated(request, {200, xml, renderBulletin(m_model.quotes(), *date), {}},
                     istanbulTime(*date, QTime(15, 30)));
}

DemoResponse DemoFeedRoutes::respond(const DemoRequest &request)
{
    // This check comes before any routing, so even an unknown path answers 405 to another method,
    // and the "GET" fills the Allow header.
    if (request.method != "GET")
        return {405, kHtml, "<!DOCTYPE html>\n<h1>405 Method Not Allowed</h1>\n", "GET"};
    if (std::optional<DemoResponse> answer = respondInSourceFormat(request))
        return *std::move(answer);
    if (request.path == "/altin/") {
        // Every quote page moves the prices first, so two consecutive pages differ.
        step();
        return html(200, renderDemoQuotePage(m_model.quotes(), m_clock()));
    }
    if (request.path == "/swidget/zeloratakip.gif")
        return {200, "image/gif", demoCounterImage(), {}};
    if (request.path == "/")
        return html(200, kAboutPage);
    return html(404, kNotFoundPage);
}

} // namespace zelora
