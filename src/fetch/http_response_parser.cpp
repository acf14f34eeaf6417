/*
 * Reads one HTTP response from byte chunks of any size as a state machine: status line, headers,
 * then a body framed by chunked encoding, by Content-Length, or by the end of the stream. Lines
 * may be split across calls and are gathered in m_line until their newline arrives. feed consumes
 * bytes until the state is done or failed; finish tells the parser how the stream ended, which
 * settles only a body read until close. Line length, header count and total body size are bounded
 * by HttpLimits, and the body is either kept or only counted.
 */
#include "fetch/http_response_parser.h"

#include <algorithm>
#include <charconv>

namespace zelora {

namespace {

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsCaseless(std::string_view a, std::string_view b)
{
    // Only `a` is lowered, so the second argument must already be lowercase; every caller passes a
    // lowercase literal.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == y; });
}

bool startsWithCaseless(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size()
        && equalsCaseless(text.substr(0, lowerPrefix.size()), lowerPrefix);
}

bool containsCaseless(std::string_view text, std::string_view lowerNeedle)
{
    const auto found = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                   [](char x, char y) { return lower(x) == y; });
    return found != text.end();
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The code is the integer between the first and the second blank; 0 when that is no number.
int statusCode(std::string_view statusLine)
{
    // For "HTTP/1.1 200 OK" the code text is "200"; for "HTTP/1.1 200" with no reason, find gives
    // npos and the rest, "200", is taken whole. "HTTP/1.1" alone gives 0.
    const auto firstBlank = statusLine.find(' ');
    if (firstBlank == std::string_view::npos)
        return 0;
    auto code = statusLine.substr(firstBlank + 1);
    code = code.substr(0, code.find(' '));
    int value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (error != std::errc() || end != code.data() + code.size())
        return 0;
    return value;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (lower(c) >= 'a' && lower(c) <= 'f');
}

} // namespace

void HttpResponseParser::feed(std::string_view bytes)
{
    // Each step returns how many bytes it used, so one chunk may cross several states; bytes left
    // after Done or Failed are ignored.
    while (!bytes.empty() && !isDone()) {
        const auto used = isLineState() ? consumeLine(bytes) : consumeBody(bytes);
        bytes.remove_prefix(used);
    }
}

void HttpResponseParser::finish(StreamEnd how)
{
    if (isDone())
        return;
    // Only a body that runs until close can end with the stream; everything else was cut short.
    m_state = (m_state == State::BodyUntilClose && how == StreamEnd::Closed) ? State::Done
                                                                             : State::Failed;
}

bool HttpResponseParser::isLineState() const
{
    return m_state == State::StatusLine || m_state == State::Headers || m_state == State::ChunkSize
        || m_state == State::ChunkEnd;
}

std::size_t HttpResponseParser::consumeLine(std::string_view bytes)
{
    const auto newline = bytes.find('\n');
    const auto taken = newline == std::string_view::npos ? bytes.size() : newline;
    // One byte more than the limit may still be the CR of the line end.
    if (m_line.size() + taken > HttpLimits::kMaxLine + 1) {
        m_state = State::Failed;
        return bytes.size();
    }
    if (newline == std::string_view::npos) {
        m_line.append(bytes);
        // A partial line longer than kMaxLine can only still be valid if its last byte is the CR
        // of the line end.
        if (m_line.size() > HttpLimits::kMaxLine && m_line.back() != '\r')
            m_state = State::Failed;
        return bytes.size();
    }
    std::string_view line = bytes.substr(0, newline);
    // A line begun in an earlier chunk is completed in m_line and read from there; a line that
    // lies whole in this chunk is read in place without a copy.
    if (!m_line.empty()) {
        m_line.append(line);
        line = m_line;
    }
    // A bare LF also ends a line, so servers that omit the CR are read the same way.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > HttpLimits::kMaxLine)
        m_state = State::Failed;
    else
        onLine(line);
    m_line.clear();
    return newline + 1;
}

std::size_t HttpResponseParser::consumeBody(std::string_view bytes)
{
    if (m_state == State::BodyUntilClose) {
        appendBody(bytes);
        return bytes.size();
    }
    // A length body and chunk data both count down m_remaining; any bytes past it are left for the
    // next state, such as the line end after a chunk.
    const auto taken = std::min(m_remaining, bytes.size());
    if (!appendBody(bytes.substr(0, taken)))
        return bytes.size();
    m_remaining -= taken;
    if (m_remaining == 0)
        m_state = m_state == State::LengthBody ? State::Done : State::ChunkEnd;
    return taken;
}

bool HttpResponseParser::appendBody(std::string_view bytes)
{
    // The limit counts all body bytes, including those not kept, so discarding the body does not
    // lift the bound.
    if (m_bodySize + bytes.size() > HttpLimits::kMaxBody) {
        m_state = State::Failed;
        return false;
    }
    m_bodySize += bytes.size();
    if (m_handling == BodyHandling::Keep)
        m_body.append(bytes);
    return true;
}

void HttpResponseParser::onLine(std::string_view line)
{
    switch (m_state) {
    case State::StatusLine:
        onStatusAreaLine(line);
        break;
    case State::Headers:
        onHeaderLine(line);
        break;
    case State::ChunkSize:
        onChunkSizeLine(line);
        break;
    case State::ChunkEnd:
        // The chunk's data must be followed by its line end and nothing else.
        m_state = line.empty() ? State::ChunkSize : State::Failed;
        break;
    default:
        break;
    }
}

void HttpResponseParser::onStatusAreaLine(std::string_view line)
{
    // An empty status line leaves m_status unchanged, so after "HTTP/1.1 100 Continue" the
    // following empty line still counts as preamble, and the next status line replaces the 100.
    if (line.empty() || startsWithCaseless(line, "http/")) {
        if (!line.empty())
            m_status = statusCode(line);
        // Empty lines and interim 100 responses may precede the status line, but not endlessly.
        if (line.empty() || m_status == 100) {
            if (++m_preambleLines > HttpLimits::kMaxHeaderLines)
                m_state = State::Failed;
            return;
        }
        m_state = State::Headers;
        return;
    }
    // No status line: the server speaks without one, and that line already belongs to the body.
    m_status = 0;
    // The whole answer is then read until the connection closes, and status() reports 0.
    m_state = State::BodyUntilClose;
    appendBody(line);
    appendBody("\r\n");
}

void HttpResponseParser::onHeaderLine(std::string_view line)
{
    if (line.empty()) {
        startBody();
        return;
    }
    // Every non-empty header line counts against the limit, including lines without a colon, which
    // are otherwise skipped.
    if (++m_headerLines > HttpLimits::kMaxHeaderLines) {
        m_state = State::Failed;
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const auto name = trimmed(line.substr(0, colon));
    const auto value = trimmed(line.substr(colon + 1));
    if (equalsCaseless(name, "content-length")) {
        std::size_t length = 0;
        const auto [end, error]
            = std::from_chars(value.data(), value.data() + value.size(), length);
        // A value with other text, such as "12 bytes", is ignored and leaves no length. For a
        // number too large for size_t, from_chars reports an error but still consumes all the
        // digits, so it reaches the branch below. When the header repeats, the last valid value
        // wins.
        if (!value.empty() && end == value.data() + value.size()) {
            // A length beyond what fits is over the body limit all the same.
            m_remaining = error == std::errc() ? length : HttpLimits::kMaxBody + 1;
            m_hasLength = true;
        }
    } else if (equalsCaseless(name, "transfer-encoding")) {
        // Once any Transfer-Encoding line names chunked, the body is chunked, and startBody then
        // ignores a Content-Length.
        m_chunked = m_chunked || containsCaseless(value, "chunked");
    } else if (equalsCaseless(name, "content-type")) {
        m_contentType = std::string(value);
    } else if (equalsCaseless(name, "retry-after")) {
        m_retryAfter = std::string(value);
    } else if (equalsCaseless(name, "connection")) {
        m_connectionClose = m_connectionClose || containsCaseless(value, "close");
    }
}

void HttpResponseParser::startBody()
{
    // These statuses never carry a body, so the response is complete at the empty line whatever
    // the headers said.
    if (m_status == 204 || m_status == 304) {
        m_state = State::Done;
    } else if (m_chunked) {
        m_remaining = 0;
        m_state = State::ChunkSize;
    } else if (!m_hasLength) {
        m_state = State::BodyUntilClose;
    } else if (m_remaining > HttpLimits::kMaxBody) {
        m_state = State::Failed;
    } else {
        // The body then grows in place, never through a copy; a claim that is never filled costs
        // address space only, as pages are not touched before bytes arrive.
        if (m_handling == BodyHandling::Keep)
            m_body.reserve(m_remaining);
        m_state = m_remaining == 0 ? State::Done : State::LengthBody;
    }
}

void HttpResponseParser::onChunkSizeLine(std::string_view line)
{
    line = trimmed(line);
    std::size_t digits = 0;
    std::size_t size = 0;
    while (digits < line.size() && isHexDigit(line[digits])) {
        const char c = lower(line[digits]);
        size = size * 16 + std::size_t(c <= '9' ? c - '0' : c - 'a' + 10);
        // The bound is checked after each digit, so a long run of hex digits fails before size_t
        // can overflow.
        if (size > HttpLimits::kMaxBody) {
            m_state = State::Failed;
            return;
        }
        ++digits;
    }
    const auto rest = trimmed(line.substr(digits));
    // Chunk extensions after ';' are allowed and ignored; a line with no hex digit, or with other
    // text after the size, fails.
    if (digits == 0 || !(rest.empty() || rest.front() == ';')) {
        m_state = State::Failed; // a broken chunk
        return;
    }
    if (size == 0) {
        m_state = State::Done; // trailers are not read
        return;
    }
    // The bound covers the body so far plus this chunk, so many small chunks cannot together
    // exceed it.
    if (m_bodySize + size > HttpLimits::kMaxBody) {
        m_state = State::Failed;
        return;
    }
    m_remaining = size;
    m_state = State::ChunkData;
}

} // namespace zelora
