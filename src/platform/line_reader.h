#pragma once

#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

// Reads a child's output line by line through an 8192-byte buffer. A line loses its
// "\n" and a "\r" right before it, nothing else; it has no length limit. A line that is not UTF-8
// comes out as text_from_output (platform/output_encoding.h) decodes it, so no line is ever lost.
class LineReader {
public:
    explicit LineReader(PipeReader pipe);

    // The next line, or absent at the end of the stream. The error is the read error's description.
    Result<std::optional<std::string>> next_line();

    // Every whole line already read, at least one (waiting for it), as one text in which each line
    // ends in "\n" (a "\r" before it removed); the stream's unended last line gets its "\n" too.
    // Absent at the end of the stream. Errors as `next_line`.
    Result<std::optional<std::string>> next_lines();

    // Reads the rest of the stream and drops it, so the child writing it is never stopped by a
    // closed pipe; it ends at the end of the stream or at a read error.
    void discard_rest();

private:
    static constexpr std::size_t kBufferSize = 8192;

    // Reads until a whole line is buffered or the stream ends; the position of its "\n", if any.
    Result<std::optional<std::size_t>> fill_to_line_end();
    Result<void> read_more();

    PipeReader pipe_;
    // buffer_[start_, end) is what has been read and not handed out; no "\n" lies in [start_, scanned_).
    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;
    bool at_end_ = false;
};
