#include "platform/line_reader.h"

#include <utility>

#include "platform/text.h"

namespace {

const std::string kNotUtf8 = "stream did not contain valid UTF-8";

// Drops the "\r" of every "\r\n" in a text of whole lines.
void remove_carriage_returns(std::string& lines) {
    if (lines.find('\r') == std::string::npos) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
        lines[kept++] = lines[i];
    }
    lines.resize(kept);
}

// The length of the leading whole lines that are valid UTF-8.
std::size_t valid_lines_length(std::string_view lines) {
    std::size_t valid = 0;
    while (valid < lines.size()) {
        const std::size_t line_end = lines.find('\n', valid);
        const std::size_t end = line_end == std::string_view::npos ? lines.size() : line_end + 1;
        if (!is_valid_utf8(lines.substr(valid, end - valid))) break;
        valid = end;
    }
    return valid;
}

}  // namespace

LineReader::LineReader(PipeReader pipe) : pipe_(std::move(pipe)) { buffer_.reserve(kBufferSize); }

Result<void> LineReader::read_more() {
    // What was handed out goes first, so the buffer holds at most one unfinished line and a read.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kBufferSize);
    const auto count = pipe_.read(buffer_.data() + kept, kBufferSize);
    buffer_.resize(kept + (count ? *count : 0));
    if (!count) return std::unexpected(count.error());
    at_end_ = *count == 0;
    return {};
}

Result<std::optional<std::size_t>> LineReader::fill_to_line_end() {
    while (true) {
        const std::size_t end = buffer_.find('\n', scanned_);
        if (end != std::string::npos) {
            scanned_ = end;
            return end;
        }
        scanned_ = buffer_.size();
        if (at_end_) return std::nullopt;
        if (auto read = read_more(); !read) {
            buffer_.clear();
            start_ = scanned_ = 0;
            return std::unexpected(read.error());
        }
    }
}

Result<std::optional<std::string>> LineReader::next_line() {
    const auto end = fill_to_line_end();
    if (!end) return std::unexpected(end.error());
    std::string line;
    if (*end) {
        line.assign(buffer_, start_, **end - start_);
        start_ = scanned_ = **end + 1;
        if (line.ends_with('\r')) line.pop_back();
    } else {
        if (start_ == buffer_.size()) return std::nullopt;
        line.assign(buffer_, start_);
        start_ = scanned_ = buffer_.size();
    }
    if (!is_valid_utf8(line)) return std::unexpected(kNotUtf8);
    return line;
}

Result<std::optional<std::string>> LineReader::next_lines() {
    if (pending_error_) return std::unexpected(*std::exchange(pending_error_, std::nullopt));
    const auto end = fill_to_line_end();
    if (!end) return std::unexpected(end.error());
    std::string lines;
    bool unended = false;
    if (*end) {
        // Everything up to the last line end read so far.
        const std::size_t last = buffer_.rfind('\n');
        lines.assign(buffer_, start_, last + 1 - start_);
        start_ = scanned_ = last + 1;
    } else {
        if (start_ == buffer_.size()) return std::nullopt;
        lines.assign(buffer_, start_);
        start_ = scanned_ = buffer_.size();
        unended = true;
    }
    if (!is_valid_utf8(lines)) {
        lines.resize(valid_lines_length(lines));
        if (lines.empty()) return std::unexpected(kNotUtf8);
        pending_error_ = kNotUtf8;
        // The unended line, if any, was the bad one.
        unended = false;
    }
    remove_carriage_returns(lines);
    if (unended) lines += '\n';
    return lines;
}

void LineReader::discard_rest() {
    while (!at_end_) {
        buffer_.clear();
        start_ = scanned_ = 0;
        if (!read_more()) break;
    }
    buffer_.clear();
    start_ = scanned_ = 0;
}
