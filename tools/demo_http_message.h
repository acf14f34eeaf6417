// The little HTTP the demo feed speaks: reading a request head, writing a whole response.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace zelora {

struct DemoRequest
{
    QByteArray method; // "GET"
    QByteArray target; // as sent, e.g. "/altin/?rand=42"
    QByteArray path; // the target up to "?"
    QByteArray referer; // empty when the header is absent
    QByteArray ifNoneMatch = {}; // the conditional request's headers, empty when absent
    QByteArray ifModifiedSince = {};
};

struct DemoResponse
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray allow; // sent as "Allow" when not empty
    // Validators of an answer that may be asked for again conditionally; sent when not empty.
    QByteArray etag = {};
    QByteArray lastModified = {};

    // Status line, headers and body; the connection is always closed after it.
    QByteArray toBytes() const;
};

// Length of the request head up to and including its empty line ("\r\n\r\n", or "\n\n" from a
// sloppy client), or -1 while it is incomplete.
qsizetype requestHeadLength(QByteArrayView bytes);

// Reads a request head; nothing when its request line is malformed.
std::optional<DemoRequest> parseRequestHead(QByteArrayView head);

} // namespace zelora
