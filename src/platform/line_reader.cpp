#include "platform/line_reader.h"

#include "platform/text.h"

LineReader::LineReader(PipeReader pipe) : pipe_(std::move(pipe)) { buffer_.reserve(kBufferSize); }

Result<std::optional<std::string>> LineReader::next_line() {
    std::string line;
    while (true) {
        const std::size_t end = buffer_.find('\n', start_);
        if (end != std::string::npos) {
            line.append(buffer_, start_, end - start_);
            start_ = end + 1;
            if (line.ends_with('\r')) line.pop_back();
            break;
        }
        line.append(buffer_, start_, std::string::npos);
        buffer_.clear();
        start_ = 0;
        if (at_end_) {
            if (line.empty()) return std::nullopt;
            break;
        }
        buffer_.resize(kBufferSize);
        const auto count = pipe_.read(buffer_.data(), buffer_.size());
        if (!count) {
            buffer_.clear();
            return std::unexpected(count.error());
        }
        buffer_.resize(*count);
        at_end_ = *count == 0;
    }
    if (!is_valid_utf8(line)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return line;
}

void LineReader::discard_rest() {
    buffer_.resize(kBufferSize);
    start_ = 0;
    while (!at_end_) {
        const auto count = pipe_.read(buffer_.data(), buffer_.size());
        at_end_ = !count || *count == 0;
    }
    buffer_.clear();
}
