#include "history/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace zelora {

LineReader::LineReader(int fd, std::size_t maxLine, std::size_t blockSize)
    : m_fd(fd)
    , m_maxLine(maxLine)
    , m_capacity(std::max(blockSize, maxLine * 2))
    // And the line feed after the bytes read.
    , m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + 1))
{
    m_buffer[0] = '\n';
}

std::string_view LineReader::buffered() const
{
    return m_skipping ? std::string_view(m_buffer.get() + m_end, 0)
                      : std::string_view(m_buffer.get() + m_begin, m_end - m_begin);
}

void LineReader::consume(std::size_t bytes)
{
    m_begin += bytes;
    m_fileOffset += bytes;
}

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    // Keep the unfinished line, move it to the front, read behind it.
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    m_buffer[m_end] = '\n';
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.get() + m_end, m_capacity - m_end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_failed = got < 0;
            m_atEnd = true;
            return false;
        }
        m_end += static_cast<std::size_t>(got);
        m_buffer[m_end] = '\n';
        return true;
    }
}

std::optional<FileLine> LineReader::next()
{
    for (;;) {
        const char *start = m_buffer.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        if (const auto *feed = static_cast<const char *>(std::memchr(start, '\n', available))) {
            if (std::optional<FileLine> line = takeLine(start, std::size_t(feed - start)))
                return line;
            continue; // the rest of an overlong line already given out
        }
        if (available > m_maxLine && !m_skipping) {
            // An overlong line: give out its start now and drop the rest as it arrives, so that
            // a file of one endless line costs one block.
            FileLine line {std::string_view(start, m_maxLine), m_fileOffset, true, true};
            m_skipping = true;
            m_fileOffset += available;
            m_begin = m_end;
            return line;
        }
        if (m_skipping) {
            m_fileOffset += available;
            m_begin = m_end;
        }
        if (!fill())
            return lastLine();
    }
}

// The line of `length` bytes at `start`, ended by a line feed; none for the rest of a line whose
// start was given out.
std::optional<FileLine> LineReader::takeLine(const char *start, std::size_t length)
{
    FileLine line {std::string_view(start, length), m_fileOffset};
    const bool skipped = std::exchange(m_skipping, false);
    m_begin += length + 1;
    m_fileOffset += length + 1;
    if (skipped)
        return std::nullopt;
    if (length > m_maxLine) {
        line.text = line.text.substr(0, m_maxLine);
        line.isOverlong = true;
    }
    return line;
}

// At the end of the file: what is left after the last line feed, a line torn short.
std::optional<FileLine> LineReader::lastLine()
{
    if (m_begin == m_end || m_skipping)
        return std::nullopt;
    FileLine line {std::string_view(m_buffer.get() + m_begin, m_end - m_begin), m_fileOffset,
                   false};
    m_fileOffset += m_end - m_begin;
    m_begin = m_end;
    return line;
}

} // namespace zelora
