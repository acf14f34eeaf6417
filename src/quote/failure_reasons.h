// Why a request failed to bring the page, as plain values: the fetch code sets them, the status
// line's hint puts them in words.
#pragma once

namespace zelora {

// How a request ended, in the terms a user is told about.
enum class RequestEnd {
    Complete, // a whole response, whatever its status
    Unreachable, // no connection: bad URL, unknown name, refused, unreachable, sending failed
    NoAnswer, // silence for the whole limit, or closed before any status line
    CutShort, // the response broke off or broke its framing after it had begun
    Overdue, // the response had begun but was not whole when the time for a whole answer ran out
    NotSecure, // an https site without a verified TLS connection: the TLS reason says why
    Cancelled,
};

// Why an update failed, as the hint tells it.
enum class UpdateFailure {
    CannotConnect, // no connection to the quote site
    NoAnswer, // the site stayed silent, or closed without a word
    HttpStatus, // a whole answer, but not the page (404, 500, a redirect ...)
    PageUnreadable, // the page broke off, or holds no quotes that can be read
    Overdue, // the answer came too slowly to be whole in time
    NotSecure, // no verified TLS connection to an https site
    Offline, // the desktop reports no network: nothing was sent
};

// Why no verified TLS connection came about.
enum class TlsFailure {
    None,
    Unavailable, // no TLS backend on this system
    WrongName, // the certificate names another host
    Untrusted, // self-signed, or issued by an authority that is not trusted
    Expired,
    NotYetValid,
    Revoked,
    Certificate, // any other fault of the certificate or its chain
    Handshake, // no TLS from the server: plain HTTP on the port, a protocol error, a close
    TimedOut, // the server fell silent during the handshake
};

} // namespace zelora
