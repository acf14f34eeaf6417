// Incremental reader of one HTTP/1.0 response: bytes in as they arrive, status and body out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zelora {

// How the byte stream ended before the parser had a complete response. A reset by the server is
// reported as Closed: both end a body read until close, and both cut anything else short.
enum class StreamEnd { Closed, TimedOut };

// Whether the body is kept for the caller, or only framed and counted (an answer nobody reads).
enum class BodyHandling { Keep, Discard };

// Limits that keep any server from exhausting memory or keeping the reader busy for ever.
struct HttpLimits
{
    static constexpr std::size_t kMaxBody = 64u * 1024 * 1024;
    static constexpr std::size_t kMaxLine = 64u * 1024;
    static constexpr int kMaxHeaderLines = 1000;
};

class HttpResponseParser
{
public:
    explicit HttpResponseParser(BodyHandling handling = BodyHandling::Keep)
        : m_handling(handling)
    { }

    // Takes the next bytes of the stream. Bytes after a complete (or failed) response are ignored.
    void feed(std::string_view bytes);
    // The stream ended; decides the outcome of a response that was not complete yet.
    void finish(StreamEnd how);

    // True once the outcome is known: stop reading and close the connection.
    bool isDone() const { return m_state == State::Done || m_state == State::Failed; }
    bool success() const { return m_state == State::Done; }
    int status() const { return m_status; }
    // Empty when the body is discarded.
    const std::string &body() const { return m_body; }
    // Hands the body over without copying it; the parser keeps none.
    std::string takeBody() { return std::move(m_body); }
    const std::string &contentType() const { return m_contentType; }
    // The Retry-After header's value as sent (trimmed), empty without one.
    const std::string &retryAfter() const { return m_retryAfter; }
    bool connectionClose() const { return m_connectionClose; }

private:
    enum class State {
        StatusLine, // lines before the status line, and the empty lines after a 100
        Headers,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        BodyUntilClose,
        Done,
        Failed,
    };

    std::size_t consumeLine(std::string_view bytes);
    std::size_t consumeBody(std::string_view bytes);
    void onLine(std::string_view line);
    void onStatusAreaLine(std::string_view line);
    void onHeaderLine(std::string_view line);
    void onChunkSizeLine(std::string_view line);
    void startBody();
    bool appendBody(std::string_view bytes);
    bool isLineState() const;

    BodyHandling m_handling;
    State m_state = State::StatusLine;
    int m_status = 0;
    std::string m_line;
    std::string m_body;
    std::size_t m_bodySize = 0; // counted whether the body is kept or not
    std::string m_contentType;
    std::string m_retryAfter;
    bool m_connectionClose = false;
    bool m_chunked = false;
    bool m_hasLength = false;
    std::size_t m_remaining = 0; // of the Content-Length body or of the current chunk
    int m_preambleLines = 0;
    int m_headerLines = 0;
};

} // namespace zelora
