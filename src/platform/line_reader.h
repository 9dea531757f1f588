#pragma once

#include <optional>
#include <string>

#include "common/result.h"
#include "platform/process.h"

// Reads a child's output line by line through an 8192-byte buffer. A line loses its
// "\n" and a "\r" right before it, nothing else; it has no length limit.
class LineReader {
public:
    explicit LineReader(PipeReader pipe);

    // The next line, or absent at the end of the stream. The error is the read error's
    // description, or "stream did not contain valid UTF-8" for a line that is not UTF-8.
    Result<std::optional<std::string>> next_line();

    // Reads the rest of the stream and drops it, so the child writing it is never stopped by a
    // closed pipe; it ends at the end of the stream or at a read error.
    void discard_rest();

    // Whether a whole further line is already buffered, so `next_line` returns without waiting.
    bool has_buffered_line() const { return buffer_.find('\n', start_) != std::string::npos; }

private:
    static constexpr std::size_t kBufferSize = 8192;

    PipeReader pipe_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool at_end_ = false;
};
