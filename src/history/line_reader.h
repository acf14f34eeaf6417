// A file's lines in large blocks, with bounded memory: the one way the history is read.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace zelora {

struct FileLine
{
    std::string_view text; // without its line feed; valid until the next call
    std::size_t offset = 0; // of the line's first byte in the file
    bool isTerminated = true; // false for a last line without a line feed (a torn write)
    bool isOverlong = false; // longer than the limit: text holds only its start
};

class LineReader
{
public:
    // fd stays owned by the caller. Lines longer than maxLine come out cut and marked overlong.
    explicit LineReader(int fd, std::size_t maxLine, std::size_t blockSize = 1 << 20);

    // The next line; nothing at the end of the file or after a read error (see failed()).
    std::optional<FileLine> next();
    bool failed() const { return m_failed; }
    // Every line left, as next() gives them, to take(const FileLine &). The lines already in the
    // buffer are cut here without a call per line: a year's file is half a million of them.
    template<class Take> void forEachLine(Take &&take);

    // The bytes buffered from the next line on, for a parser that finds line ends itself. A line
    // feed that is not the file's always follows them (at data()[size()]), so that a scan for a
    // line's end stops at the buffer's end at the latest.
    std::string_view buffered() const;
    // Drops whole lines, ended by their line feed, from the front of buffered().
    void consume(std::size_t bytes);

private:
    bool fill();
    std::optional<FileLine> takeLine(const char *start, std::size_t length);
    std::optional<FileLine> lastLine();

    int m_fd;
    std::size_t m_maxLine;
    std::size_t m_capacity;
    // Left uninitialised: only the pages that a read fills become resident, so a small file costs
    // a page, not the whole block, in the process's memory.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_fileOffset = 0; // of m_buffer[m_begin]
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_skipping = false; // inside an overlong line, after its start was given out
};

template<class Take> void LineReader::forEachLine(Take &&take)
{
    for (;;) {
        while (!m_skipping) {
            const char *start = m_buffer.get() + m_begin;
            const auto *feed = static_cast<const char *>(std::memchr(start, '\n', m_end - m_begin));
            if (!feed || std::size_t(feed - start) > m_maxLine)
                break;
            const auto length = std::size_t(feed - start);
            take(FileLine {std::string_view(start, length), m_fileOffset});
            m_begin += length + 1;
            m_fileOffset += length + 1;
        }
        // Refills, overlong lines and the torn end, one line at a time.
        const std::optional<FileLine> line = next();
        if (!line)
            return;
        take(*line);
    }
}

} // namespace zelora
