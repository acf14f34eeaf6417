/*
 * The small HTTP layer the demo feed speaks. requestHeadLength finds where a buffered head ends,
 * and parseRequestHead checks its request line and picks out the method, target, path, Referer and
 * the two conditional headers. toBytes writes a whole response: a status line, headers chosen by
 * status and validators, and the body, always ending with Connection: close.
 */
#include "tools/demo_http_message.h"

#include <QList>

namespace zelora {
namespace {

QByteArray reasonPhrase(int status)
{
    // Any status not listed here is still written, with the phrase "Unknown".
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Unknown";
    }
}

// Only non-empty runs of printable ASCII without spaces pass, so a control byte or a blank in the
// method or target makes the head malformed.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '!' || c > '~')
            return false;
    }
    return true;
}

// Names compare case-insensitively, and only the first matching line counts.
QByteArray headerValue(const QList<QByteArray> &lines, QByteArrayView name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && QByteArrayView(line).first(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

QByteArray DemoResponse::toBytes() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    // A 304 describes the answer the client already holds: no body, and no length of its own.
    if (status != 304) {
        out += "Content-Type: " + contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    if (!allow.isEmpty())
        out += "Allow: " + allow + "\r\n";
    if (!etag.isEmpty())
        out += "ETag: " + etag + "\r\n";
    if (!lastModified.isEmpty())
        out += "Last-Modified: " + lastModified + "\r\n";
    // An answer with validators may be kept, but only after asking again.
    const bool validated = !etag.isEmpty() || !lastModified.isEmpty();
    // no-cache lets a client keep an answer that carries validators but ask again before using it.
    // no-store forbids keeping the others.
    out += validated ? "Cache-Control: no-cache\r\n" : "Cache-Control: no-store\r\n";
    out += "Connection: close\r\n\r\n";
    // A 304 never carries a body, even if one was left in the response.
    return status == 304 ? out : out + body;
}

qsizetype requestHeadLength(QByteArrayView bytes)
{
    // Each '\n' is tried as the end of the last header line, followed by either '\n' or "\r\n".
    // For "GET / HTTP/1.1\r\n\r\n" the first '\n' is at 15, bytes 16 and 17 are "\r\n", so the
    // head length is 18.
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            return i + 3;
    }
    return -1;
}

std::optional<DemoRequest> parseRequestHead(QByteArrayView head)
{
    // Chopping '\r' lets heads ended by bare '\n' parse the same way as "\r\n" heads.
    QList<QByteArray> lines = head.toByteArray().split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Split on single spaces: a doubled space makes an empty word, so the count is no longer 3 and
    // the head is refused.
    const QList<QByteArray> words = lines.front().split(' ');
    // The target must start with '/', so a full URL as the target is refused.
    if (words.size() != 3 || !isToken(words[0]) || !words[1].startsWith('/') || !isToken(words[1])
        || !words[2].startsWith("HTTP/")) {
        return std::nullopt;
    }
    DemoRequest request;
    request.method = words[0];
    request.target = words[1];
    const qsizetype query = request.target.indexOf('?');
    // The query string stays in target but is dropped from path, so routes match on the path
    // alone.
    request.path = query < 0 ? request.target : request.target.first(query);
    request.referer = headerValue(lines.mid(1), "Referer");
    request.ifNoneMatch = headerValue(lines.mid(1), "If-None-Match");
    request.ifModifiedSince = headerValue(lines.mid(1), "If-Modified-Since");
    return request;
}

} // namespace zelora
